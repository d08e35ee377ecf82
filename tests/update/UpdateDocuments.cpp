#include "UpdateDocuments.h"

#include "CryptField.h"

const char* const kTestInfoKey = "Korvant test key 24chars";

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string Enciphered(const std::string& plain) {
    wxString text = wxString::FromUTF8(plain.c_str());
    CryptField(text, false, kTestInfoKey);
    return std::string(text.utf8_str());
}

std::string UpdateInfoDocument(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QUV_Update_Info>\n"
        "  <Update_Data>\n";
    for (const auto& [key, value] : entries) {
        document += "    <" + key + " type=\"String\" val=\"" + Escaped(value) + "\"/>\n";
    }
    return document + "  </Update_Data>\n</QUV_Update_Info>\n";
}

std::string DownloadDocument(const std::string& version, const std::string& folder,
                             const std::string& name, const std::string& user,
                             const std::string& password) {
    return UpdateInfoDocument({{"Version", version},
                               {"Info", "A newer version"},
                               {"Data1", Enciphered(folder)},
                               {"Data2", Enciphered(name)},
                               {"Data3", Enciphered("unused")},
                               {"Data4", Enciphered(user)},
                               {"Data5", Enciphered(password)}});
}
