// Serving the files of the service's page folder: one exact route per file, read when it is asked for.
#pragma once

#include <functional>
#include <string>

#include "service/HttpTypes.h"

namespace service {

/// The service's page folder (pages/ beside the sources).
std::string pagesFolder();

/// The content type of a file by its suffix (html, png, plist, css, js; else octet-stream).
std::string contentTypeOf(const std::string& path);

/// Calls `add(urlPath, filePath)` for every regular file below pagesFolder()/subfolder, urlPath being
/// urlPrefix followed by the file's path below the subfolder. A folder's "index.html" is offered under
/// the folder's own path with its trailing "/" as well.
void forEachPageFile(const std::string& subfolder, const std::string& urlPrefix,
                     const std::function<void(const std::string& urlPath, const std::string& filePath)>& add);

/// Answers the file's bytes with its content type, or 404 when it cannot be read now.
void answerFile(const std::string& filePath, Response& response);

}  // namespace service
