#pragma once

#include <string>
#include <utility>
#include <vector>

// Update information as a server of the tests hands it out.

// The key of the tests' enciphered entries.
extern const char* const kTestInfoKey;

// The plain text enciphered with kTestInfoKey.
std::string Enciphered(const std::string& plain);

// A KIV.uvi document: the entries of "Update Data" with their stored values.
std::string UpdateInfoDocument(const std::vector<std::pair<std::string, std::string>>& entries);

// One that offers the version for download from folder/name on the file
// host with the credentials.
std::string DownloadDocument(const std::string& version, const std::string& folder,
                             const std::string& name, const std::string& user = "",
                             const std::string& password = "");
