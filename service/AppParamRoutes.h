// Where the app-parameter routes find their files: the document and the message picture.
#pragma once

#include <string>

namespace service {

/// The document file and the message picture the app-parameter routes serve; set before start.
/// Without a call they serve the repository's example files.
void setAppParamFiles(const std::string& documentPath, const std::string& messageImagePath);

}  // namespace service
