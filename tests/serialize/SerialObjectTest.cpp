/*
 * Checks that a SerialObject subclass writes its fields inside one nested object and reads them
 * back through the same Serialize method. It also checks that the reader stops exactly at the end
 * of that object.
 */
#include <gtest/gtest.h>

#include "SerialObject.h"
#include "StreamBytes.h"

namespace {

// A small object that keeps its values in a nested object of its own.
class Sample : public SerialObject {
  public:
    int count = 0;
    wxString name;

    void Serialize(wxSerialize& stream) override {
        if (stream.writeMode) {
            stream.EnterObject();
            stream << count << name;
            stream.LeaveObject();
        } else {
            stream.EnterObject();
            stream >> count >> name;
            stream.LeaveObject();
        }
    }
};

TEST(SerialObjectTest, WritesAndRestoresItselfThroughTheStream) {
    Sample written;
    written.count = 3;
    written.name = "three";
    const Bytes body = Written([&](wxSerialize& s) {
        SerialObject& object = written;
        object.Serialize(s);
        // The int written after the object checks that LeaveObject on read leaves the stream right
        // at the next record, so a plain ReadInt still finds 9.
        s << 9;
    });
    EXPECT_EQ(ToHex(body),
              "3C 69 04 00 00 00 03 73 00 00 00 05 00 74 00 68 00 72 00 65 00 65 3E 69 04 00 00 "
              "00 09");

    BodyReader r(body);
    Sample read;
    read.Serialize(r.stream);
    EXPECT_EQ(read.count, 3);
    EXPECT_EQ(read.name, "three");
    int after = 0;
    EXPECT_TRUE(r.stream.ReadInt(after));
    EXPECT_EQ(after, 9);
}

}  // namespace
