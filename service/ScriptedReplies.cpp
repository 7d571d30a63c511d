/*
 * Keeps at most one reply per path behind a mutex and hands out copies, so a found reply stays
 * usable after another thread replaces or clears it.
 */
#include "service/ScriptedReplies.h"

namespace service {

bool ScriptedReplies::set(const std::string& path, const ScriptedReply& reply) {
  if (path.empty() || path[0] != '/') return false;
  if (reply.status < 100 || reply.status > 599) return false;
  // The negated range also refuses NaN, for which both comparisons are false.
  if (!(reply.delaySeconds >= 0.0 && reply.delaySeconds <= kMaxDelaySeconds)) return false;
  std::lock_guard<std::mutex> lock(mMutex);
  mReplies[path] = reply;
  return true;
}

void ScriptedReplies::clear(const std::string& path) {
  std::lock_guard<std::mutex> lock(mMutex);
  if (path.empty()) {
    mReplies.clear();
    return;
  }
  mReplies.erase(path);
}

std::optional<ScriptedReply> ScriptedReplies::find(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mMutex);
  auto found = mReplies.find(path);
  if (found == mReplies.end()) return std::nullopt;
  return found->second;
}

}  // namespace service
