// Downloads: the target is replaced only by the whole body of a 200 reply; every failure leaves it untouched.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpService.h"
#include "service/TestRoutes.h"
#include "support/TempFolder.h"
#include "tests/engine/net/NetTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpRequest;
using engine::HttpService;
using nettest::makeRequest;
using nettest::NetTest;
using nettest::Received;

const std::string kOldContent = "the old design file";

using engine::testsupport::readBytes;

using engine::testsupport::writeBytes;

// Names in the folder besides the service's database files.
std::vector<std::string> folderNames(const fs::path& folder) {
  // directory_iterator gives no fixed order, so a comparison with the result is reliable only for
  // at most one expected name.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // rfind with start 0 can match only at the beginning, which makes it a prefix test: names that
    // add a suffix to "service.sqlite" are left out too.
    if (name.rfind("service.sqlite", 0) != 0) names.push_back(name);
  }
  return names;
}

class DownloadTest : public NetTest {
 protected:
  // Downloads `path` of the service to the target and waits for the reply.
  Received download(const std::string& path, const std::string& target, double readTimeout = 0) {
    // The reply is recorded in this local, so the wait has to end before the function returns its
    // copy.
    Received received;
    HttpRequest* request = makeRequest(url(path), received);
    request->setDownloadPath(target);
    // Zero means that the request sets no read time-out of its own and the service's default
    // applies.
    if (readTimeout > 0) request->setReadTimeout(readTimeout);
    EXPECT_TRUE(sendAndWait(request, received));
    return received;
  }

  std::string target() const { return tempFile("design.plist"); }
  fs::path folder() const { return fs::path(target()).parent_path(); }
};

TEST_F(DownloadTest, AGoodDownloadReplacesTheFile) {
  // The old content differs from the download in length and bytes, so a file left in place or only
  // partly overwritten would fail the comparison.
  writeBytes(target(), kOldContent);
  Received received = download("/test/file?size=300000&seed=5", target());
  EXPECT_EQ(received.reply.status, 200) << received.reply.error;
  EXPECT_TRUE(received.reply.fileWritten);
  EXPECT_TRUE(received.reply.error.empty()) << received.reply.error;
  // The expected bytes come from the service's own generator; size and seed must match the query
  // above.
  EXPECT_EQ(readBytes(target()), service::testFileBytes(300000, 5));
  EXPECT_EQ(folderNames(folder()), std::vector<std::string>{"design.plist"}) << "no temporary file is left";
}

TEST_F(DownloadTest, ADownloadCreatesAMissingFile) {
  Received received = download("/test/file?size=10&seed=1", target());
  EXPECT_TRUE(received.reply.fileWritten);
  EXPECT_EQ(readBytes(target()), service::testFileBytes(10, 1));
}

TEST_F(DownloadTest, AnEmptyBodyWithStatus200IsAWholeFile) {
  writeBytes(target(), kOldContent);
  // Zero bytes is a complete body here, so the old content must go: success depends on the reply
  // being whole, not on data having arrived.
  Received received = download("/test/file?size=0", target());
  EXPECT_TRUE(received.reply.fileWritten);
  EXPECT_TRUE(fs::exists(target()));
  EXPECT_EQ(readBytes(target()), "");
}

TEST_F(DownloadTest, FailuresLeaveTheOldFileUntouched) {
  struct Case {
    const char* name;
    const char* path;
    double readTimeout;
    int status;
  };
  // The first three replies arrive whole and keep their status, yet are not 200. The last two
  // break off during the transfer and report status 0, even where part of the body was already
  // received.
  for (const Case& c : {Case{"not found", "/test/status?code=404", 0, 404},
                        Case{"server error", "/test/status?code=500", 0, 500},
                        Case{"redirect not followed", "/test/status?code=302", 0, 302},
                        Case{"body cut short", "/test/truncated?size=200000&sent=1000", 0, 0},
                        Case{"read time-out", "/test/delay?seconds=30", 0.3, 0}}) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so that damage done by one case cannot carry over into the next.
    writeBytes(target(), kOldContent);
    Received received = download(c.path, target(), c.readTimeout);
    EXPECT_EQ(received.reply.status, c.status) << received.reply.error;
    EXPECT_FALSE(received.reply.fileWritten);
    EXPECT_EQ(readBytes(target()), kOldContent);
    EXPECT_EQ(folderNames(folder()), std::vector<std::string>{"design.plist"}) << "no temporary file is left";
  }
}

TEST_F(DownloadTest, AFailedDownloadCreatesNoFile) {
  Received received = download("/test/status?code=404", target());
  EXPECT_EQ(received.reply.status, 404);
  // With a download path set, the body of a failed reply still goes to reply.body, where a caller
  // can read the server's message.
  EXPECT_EQ(received.reply.body, "status 404") << "a failure's body stays readable";
  EXPECT_FALSE(fs::exists(target()));
}

TEST_F(DownloadTest, AMissingFolderIsReportedWithoutSending) {
  nettest::LogCapture logs;
  std::string inMissingFolder = tempFile("no-such-folder/design.plist");
  // Status 0 shows that the temporary file is opened before the request goes out: had it been
  // sent, the service would have answered 200.
  Received received = download("/test/file?size=10", inMissingFolder);
  EXPECT_EQ(received.reply.status, 0);
  EXPECT_FALSE(received.reply.fileWritten);
  EXPECT_NE(received.reply.error.find("temporary file"), std::string::npos) << received.reply.error;
  // The missing parent folder is not created on the caller's behalf.
  EXPECT_FALSE(fs::exists(fs::path(inMissingFolder).parent_path()));
  EXPECT_NE(logs.all().find("file not written"), std::string::npos) << logs.all();
}

TEST_F(DownloadTest, ATargetThatIsAFolderIsNotReplaced) {
  // A folder in the target's place lets the transfer succeed and only the final replacement fail.
  // The status is therefore 200, and callers have to check fileWritten to know whether the file is
  // there.
  fs::create_directory(target());
  Received received = download("/test/file?size=10", target());
  EXPECT_EQ(received.reply.status, 200);
  EXPECT_FALSE(received.reply.fileWritten);
  EXPECT_FALSE(received.reply.error.empty());
  EXPECT_TRUE(fs::is_directory(target()));
  // The temporary file is removed even when the failure comes after the complete download.
  EXPECT_EQ(folderNames(folder()), std::vector<std::string>{"design.plist"});
}

}  // namespace
