// The update information read through the settings store's loader.
#include <gtest/gtest.h>

#include <string>

#include "UpdateInfo.h"

namespace {

wxMemoryBuffer Buffer(const std::string& text) {
    wxMemoryBuffer buffer;
    buffer.AppendData(text.data(), text.size());
    return buffer;
}

}  // namespace

TEST(UpdateInfo, ReadsTheEntriesOfItsSection) {
    UpdateInfo info;
    ASSERT_TRUE(
        info.Parse(Buffer("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AnyRoot>\n"
                          "  <Other><Version type=\"String\" val=\"9.9\"/></Other>\n"
                          "  <Update_Data>\n"
                          "    <Version type=\"String\" val=\" 1.3.200 \"/>\n"
                          "    <Info val=\"First|Second\"/>\n"
                          "    <Data1 type=\"String\" val=\"662fc230ebe0b743a378c7b8ce4c788e\"/>\n"
                          "  </Update_Data>\n</AnyRoot>\n")));
    EXPECT_EQ(info.Entry("Version"), " 1.3.200 ");
    EXPECT_EQ(info.Entry("Info"), "First|Second");
    EXPECT_EQ(info.Entry("Data1"), "662fc230ebe0b743a378c7b8ce4c788e");
    EXPECT_EQ(info.Entry("Data2"), "");
}

TEST(UpdateInfo, RefusesWhatIsNotSuchADocument) {
    std::string deep;
    for (int i = 0; i < 100; ++i) {
        deep += "<a>";
    }
    const std::string big = "<r><Update_Data><Version val=\"1.4\"/><Info val=\"" +
                            std::string(70000, 'x') + "\"/></Update_Data></r>";
    for (const std::string& body :
         {std::string(), std::string("not xml"), std::string("<r><x></r>"), deep, big,
          std::string("<!DOCTYPE r [<!ENTITY e \"x\">]><r/>")}) {
        UpdateInfo info;
        EXPECT_FALSE(info.Parse(Buffer(body))) << body.substr(0, 40);
        EXPECT_EQ(info.Entry("Version"), "");
    }
}
