// libcurl set-up and callbacks of one transfer, and the all-or-nothing commit of downloads.
#include "engine/net/HttpTransfer.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/net/UrlPolicy.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

// Carries out one HTTP exchange through a libcurl easy handle and turns its end into an HttpReply.
// prepare() opens the temporary file of a download and configures the handle; curl's callbacks
// then collect headers, gather the body in memory or in that file, and stamp mLastActivity when
// bytes move. The owner ends the transfer once, with finish() for curl's result or with fail() or
// failTimedOut() to stop early, since these move the reply's contents out. A download reaches its
// target path only by the rename in commitDownload(); otherwise the temporary file is deleted.
long milliseconds(double seconds) {
  return std::max(1L, static_cast<long>(std::ceil(seconds * 1000.0)));
}

// The colon must follow the name directly: for "Content-Type" that is index 12, so
// "Content-Type-X: 1" does not match.
bool hasHeader(const std::vector<std::string>& lines, const char* name) {
  size_t length = std::strlen(name);
  for (const std::string& line : lines) {
    if (line.size() > length && line[length] == ':' && strncasecmp(line.c_str(), name, length) == 0)
      return true;
  }
  return false;
}

std::string formatSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", seconds);
  return text;
}

}  // namespace

// mJob is declared before mLogUrl, so the URL is read from the job already moved in; swapping the
// two members would read an unconstructed string.
HttpTransfer::HttpTransfer(HttpJob job) : mJob(std::move(job)), mLogUrl(urlForLog(mJob.url)) {}

// The easy handle goes before the header list because curl uses that list without copying it. The
// handle must have left its multi handle by then.
HttpTransfer::~HttpTransfer() {
  if (mEasy) curl_easy_cleanup(mEasy);
  curl_slist_free_all(mHeaderList);
  discardDownload();
}

bool HttpTransfer::prepare(std::string& error) {
  if (isDownload() && !openTempFile(error)) return false;
  mEasy = curl_easy_init();
  if (!mEasy) {
    error = "cannot create a transfer";
    discardDownload();
    return false;
  }
  configure();
  mLastActivity = Clock::now();
  return true;
}

void HttpTransfer::configure() {
  curl_easy_setopt(mEasy, CURLOPT_URL, mJob.url.c_str());
  curl_easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http,https");
  // NOTE: redirects are not followed, so an https request can never be turned into a plain one.
  curl_easy_setopt(mEasy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(mEasy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(mEasy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Loopback hosts are reached directly even when the environment names a proxy, which would
  // otherwise carry plain http off this machine.
  curl_easy_setopt(mEasy, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
  // milliseconds() rounds up to at least 1, because 0 would select curl's built-in default; 0.0004
  // s becomes 1 ms.
  curl_easy_setopt(mEasy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(mJob.connectTimeout));
  curl_easy_setopt(mEasy, CURLOPT_USERAGENT, "solitaire-engine/1.0");
  curl_easy_setopt(mEasy, CURLOPT_ERRORBUFFER, mErrorBuffer);
  curl_easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
  // curl keeps this raw pointer, so the object must stay at one address while the handle is in
  // use.
  curl_easy_setopt(mEasy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(mEasy, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
  curl_easy_setopt(mEasy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(mEasy, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::onProgress);
  curl_easy_setopt(mEasy, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(mEasy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(mEasy, CURLOPT_PREREQFUNCTION, &HttpTransfer::onConnected);
  curl_easy_setopt(mEasy, CURLOPT_PREREQDATA, this);

  for (const std::string& line : mJob.headers) mHeaderList = curl_slist_append(mHeaderList, line.c_str());
  switch (mJob.method) {
    case HttpMethod::Get:
      curl_easy_setopt(mEasy, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Post:
      if (!hasHeader(mJob.headers, "Content-Type")) {
        mHeaderList = curl_slist_append(mHeaderList, "Content-Type: application/x-www-form-urlencoded");
      }
      curl_easy_setopt(mEasy, CURLOPT_POST, 1L);
      curl_easy_setopt(mEasy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mJob.body.size()));
      // curl does not copy the body, so mJob.body must stay unchanged until the transfer ends; the
      // explicit size lets it contain zero bytes.
      curl_easy_setopt(mEasy, CURLOPT_POSTFIELDS, mJob.body.data());
      break;
  }
  curl_easy_setopt(mEasy, CURLOPT_HTTPHEADER, mHeaderList);
}

// With 20 s allowed and the last activity at 5 s, 13 s are left at 12 s, and -1 s at 26 s.
HttpTransfer::Clock::duration HttpTransfer::readTimeLeft(Clock::time_point now) const {
  auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(mJob.readTimeout));
  return mLastActivity + limit - now;
}

// Returning fewer bytes than offered makes curl abort with a write error; the flags set on the way
// let finish() name the real cause.
size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<HttpTransfer*>(self);
  size_t bytes = size * count;
  transfer->mLastActivity = Clock::now();
  long status = 0;
  curl_easy_getinfo(transfer->mEasy, CURLINFO_RESPONSE_CODE, &status);
  if (transfer->isDownload() && status == 200) return transfer->writeBody(data, bytes) ? bytes : 0;
  if (transfer->mReply.body.size() + bytes > kMaxBodyBytes) {
    transfer->mBodyTooLarge = true;
    return 0;
  }
  transfer->mReply.body.append(data, bytes);
  return bytes;
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<HttpTransfer*>(self);
  size_t bytes = size * count;
  transfer->mLastActivity = Clock::now();
  std::string line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  // A status line starts the headers of a new response (after "100 Continue", for one).
  if (line.rfind("HTTP/", 0) == 0) {
    transfer->mReply.headers.clear();
  } else if (!line.empty()) {
    transfer->mReply.headers.push_back(line);
  }
  return bytes;
}

int HttpTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulNow) {
  auto* transfer = static_cast<HttpTransfer*>(self);
  // curl also calls this when nothing has moved, so only a changed upload count is activity;
  // received bytes are stamped in onBody() and onHeader().
  if (ulNow != transfer->mUploaded) {
    transfer->mUploaded = ulNow;
    transfer->mLastActivity = Clock::now();
  }
  return 0;
}

int HttpTransfer::onConnected(void* self, char*, char*, int, int) {
  auto* transfer = static_cast<HttpTransfer*>(self);
  transfer->mConnected = true;
  transfer->mLastActivity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

HttpReply HttpTransfer::finish(CURLcode result) {
  if (result != CURLE_OK) {
    if (mBodyTooLarge) return fail("reply larger than " + std::to_string(kMaxBodyBytes) + " bytes");
    if (mWriteFailed) return fail("cannot write the download file");
    return fail(mErrorBuffer[0] ? std::string(mErrorBuffer) : std::string(curl_easy_strerror(result)));
  }
  long status = 0;
  curl_easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &status);
  mReply.status = static_cast<int>(status);
  if (!isDownload()) return std::move(mReply);
  if (status != 200) {
    discardDownload();
    return std::move(mReply);
  }
  // Stays -1 when the reply gave no Content-Length, which makes commitDownload() skip its length
  // check.
  curl_off_t declared = -1;
  curl_easy_getinfo(mEasy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
  std::string error;
  mReply.fileWritten = commitDownload(declared, error);
  // The status stays 200 after a failed commit; the error text is what makes ok() false.
  mReply.error = error;
  return std::move(mReply);
}

HttpReply HttpTransfer::fail(const std::string& error) {
  discardDownload();
  HttpReply reply;
  reply.status = 0;
  reply.headers = std::move(mReply.headers);
  reply.error = error.empty() ? "request failed" : error;
  return reply;
}

HttpReply HttpTransfer::failTimedOut() {
  return fail("read timed out after " + formatSeconds(mJob.readTimeout) + " s");
}

bool HttpTransfer::openTempFile(std::string& error) {
  std::string pattern;
  int fd = storage::createTemporaryBeside(mJob.downloadPath, pattern);
  if (fd < 0) {
    error = std::string("cannot create a temporary file beside the download target: ") + std::strerror(errno);
    return false;
  }
  mFile = ::fdopen(fd, "wb");
  if (!mFile) {
    ::close(fd);
    ::unlink(pattern.c_str());
    error = "cannot open the temporary download file";
    return false;
  }
  // Recorded only once mFile owns the descriptor. Before that discardDownload() knows nothing of
  // the file, hence the explicit clean-up when fdopen() fails.
  mTempPath = pattern;
  return true;
}

bool HttpTransfer::writeBody(const char* data, size_t size) {
  if (!mFile || std::fwrite(data, 1, size, mFile) != size) {
    mWriteFailed = true;
    return false;
  }
  mWritten += static_cast<curl_off_t>(size);
  return true;
}

bool HttpTransfer::commitDownload(curl_off_t declaredLength, std::string& error) {
  // The data is flushed to disk before the rename, so that a crash does not leave the target name
  // on a half-written file.
  bool flushed = std::fflush(mFile) == 0 && ::fsync(::fileno(mFile)) == 0;
  bool closed = std::fclose(mFile) == 0;
  // fclose() gives up the stream even when it fails, so discardDownload() must not close it again.
  mFile = nullptr;
  if (!flushed || !closed) {
    error = "cannot write the download file";
    discardDownload();
    return false;
  }
  if (declaredLength >= 0 && declaredLength != mWritten) {
    error =
        "incomplete body: " + std::to_string(mWritten) + " of " + std::to_string(declaredLength) + " bytes";
    discardDownload();
    return false;
  }
  if (std::rename(mTempPath.c_str(), mJob.downloadPath.c_str()) != 0) {
    error = std::string("cannot replace the download target: ") + std::strerror(errno);
    discardDownload();
    return false;
  }
  // The temporary name is gone after the rename; clearing it stops the destructor's
  // discardDownload() from unlinking whatever bears that name later.
  mTempPath.clear();
  return true;
}

void HttpTransfer::discardDownload() {
  if (mFile) std::fclose(mFile);
  mFile = nullptr;
  if (!mTempPath.empty()) ::unlink(mTempPath.c_str());
  mTempPath.clear();
}

}  // namespace engine
