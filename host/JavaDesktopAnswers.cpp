// The desktop's answers by topic: dialogs, OS services, web views, backup, preferences, adverts.
#include "host/JavaDesktop.h"

#include <picojson.h>

#include <cstdio>
#include <mutex>
#include <optional>

#include "Classes/foundation/MyOSServiceMethods.h"
#include "engine/core/GameThread.h"
#include "engine/jni/InProcessJava.h"
#include "engine/log/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpService.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "host/JavaDesktopSupport.h"
#include "jni/JavaExports.h"

namespace host {

using namespace desktop;

// Registers, topic by topic, the handlers that the in-process Java side runs when the app calls a
// Java method. A handler gives its direct value at once, while most results the app awaits through
// a native export are queued with later() or answerWithText() for the next frame. Queued answers
// hold the Java side weakly, so they do nothing once it is gone. Links, notifications, web views
// and the handle counter live in State under its lock, which is released before an answer is
// queued. A created web view starts an HTTP fetch whose reply reaches it through pageArrived().
void JavaDesktop::defineDialogs() {
  auto define = definer(*mJava);
  JavaHandle java = mJava;
  const AlertAnswer policy = mState->alerts;
  auto answerAlert = [java, policy](bool hasYes) {
    // Never means that no callback comes at all, so the app's dialog stays unanswered; that is
    // different from No, which does answer, with false.
    if (policy == AlertAnswer::Never) return;
    // Both must hold: with the policy Yes but no yes button, the answer is still false.
    const bool yes = policy == AlertAnswer::Yes && hasYes;
    later(java, [yes](JNIEnv* env) {
      Java_jp_co_tarvello_util_OSServiceHelpers_showAlertCallback(env, nullptr, yes ? JNI_TRUE : JNI_FALSE);
    });
  };
  define(JavaMethods::showAlert, [answerAlert](const Args& a) {
    std::printf("alert: %s / %s\n", text(a[0]).c_str(), text(a[1]).c_str());
    answerAlert(!text(a[2]).empty());  // a one-button alert has no yes button
    return JavaValue();
  });
  define(JavaMethods::showReviewAlert, [java, policy](const Args&) {
    if (policy == AlertAnswer::Never) return JavaValue();
    const bool ok = policy == AlertAnswer::Yes;
    later(java, [ok](JNIEnv* env) {
      Java_jp_co_tarvello_util_OSServiceHelpers_showReviewCallback(env, nullptr, ok ? JNI_TRUE : JNI_FALSE);
    });
    return JavaValue();
  });
  define(JavaMethods::postSNS, [answerAlert](const Args& a) {
    std::printf("share on network %d: %s\n", number(a[0]), text(a[1]).c_str());
    // A share has no button texts to inspect, so the policy alone decides its answer.
    answerAlert(true);
    return JavaValue();
  });
}

void JavaDesktop::defineOsServices() {
  auto define = definer(*mJava);
  JavaHandle java = mJava;
  // The handlers below keep this raw pointer, so State must outlive every call made to them.
  State* state = mState.get();
  const AlertAnswer policy = mState->alerts;
  define(JavaMethods::openURL, [state](const Args& a) {
    const std::string url = text(a[0]);
    // Only the printed form loses its query and fragment; the list behind openedLinks() keeps the
    // whole address.
    std::printf("open link: %s\n", printable(url).c_str());
    std::lock_guard<std::mutex> guard(state->lock);
    state->links.push_back(url);
    return JavaValue(true);
  });
  define(JavaMethods::signInGoogle, [java, policy](const Args&) {
    // Under No the app is told of a failed sign-in with an empty account; under Never it hears
    // nothing.
    const bool ok = policy == AlertAnswer::Yes;
    if (policy != AlertAnswer::Never) {
      answerWithText(java, &Java_jp_co_tarvello_util_OSServiceHelpers_afterSignIn, ok,
                     ok ? kDesktopAccount : "");
    }
    return JavaValue();
  });
  // There is no picture to pick here, so the answer is a failure with empty text whatever the
  // alert policy says.
  define(JavaMethods::imagePicker, [java](const Args&) {
    answerWithText(java, &Java_jp_co_tarvello_util_OSServiceHelpers_imagePickerCallback, false, "");
    return JavaValue();
  });
  define(JavaMethods::getAppVersionVoid, [java](const Args&) {
    // This answer is not queued: the callback runs before the Java call returns. The locked
    // pointer keeps the Java side alive until then.
    std::shared_ptr<engine::InProcessJava> alive = java.lock();
    if (!alive) return JavaValue();
    jstring s = alive->newStringUtf8(JavaDesktop::kVersion);
    Java_jp_co_tarvello_util_OSServiceHelpers_stringCallback(alive->env(), nullptr, JNI_TRUE, s);
    // The string's local reference was made here by hand, so it is released by hand once the
    // callback has returned.
    alive->env()->DeleteLocalRef(s);
    return JavaValue();
  });
  define(JavaMethods::sendLocalNotification, [state](const Args& a) {
    // get_if gives null when the argument holds another type, and the delay then counts as 0
    // seconds.
    const float* seconds = std::get_if<float>(&a[0]);
    Notification n{number(a[1]), seconds != nullptr ? *seconds : 0.0f, text(a[2])};
    std::printf("notification %d in %.0f s: %s\n", n.id, static_cast<double>(n.seconds), n.text.c_str());
    std::lock_guard<std::mutex> guard(state->lock);
    // Keyed by id, so scheduling an id again replaces the earlier notification instead of adding a
    // second.
    state->notifications[n.id] = n;
    return JavaValue();
  });
  define(JavaMethods::cancelAllLocalNotification, [state](const Args& a) {
    std::lock_guard<std::mutex> guard(state->lock);
    // Both ends are included: 3 and 5 cancel 3, 4 and 5. Ids that are not scheduled are passed
    // over, and a first id above the last cancels nothing.
    for (int id = number(a[0]); id <= number(a[1]); ++id) state->notifications.erase(id);
    return JavaValue();
  });
}

namespace {

// Queues the load end rather than calling it, so the app's callback never runs inside the handler
// or reply that caused it.
void answerLoadEnd(const JavaHandle& java, int id, bool ok) {
  later(java, [id, ok](JNIEnv* env) {
    Java_jp_co_tarvello_util_OSServiceHelpers_webViewLoadEndNative(env, nullptr, id,
                                                                   ok ? JNI_TRUE : JNI_FALSE);
  });
}

// The page's answer, on the game thread: the view shows it, and a load end asked for is answered.
void pageArrived(const std::weak_ptr<JavaDesktop::State>& weak, const JavaHandle& java, int id,
                 const engine::HttpReply& reply) {
  // The reply may outlive the desktop. Once locked, this pointer keeps the mutex and the maps
  // valid to the end of the function.
  std::shared_ptr<JavaDesktop::State> state = weak.lock();
  if (!state) return;
  WebPage page;
  if (reply.ok()) {
    page = readWebPage(reply.body);
  } else {
    // A failure is recorded as a state of its own, so a load end asked for later is answered false
    // at once instead of waiting for a page that will not come.
    page.state = WebPage::State::Failed;
    engine::logf(engine::LogPriority::Info, kTag, "web view %d: the page did not load (status %d)", id,
                 reply.status);
  }
  bool answer = false;
  {
    std::lock_guard<std::mutex> guard(state->lock);
    auto view = state->webViews.find(id);
    if (view == state->webViews.end()) return;  // closed before its page came
    view->second.page = page;
    // The page is stored and the waiting mark taken under one lock. setWebViewLoadEnd therefore
    // either sees the finished page or leaves its mark in time to be found here, so a load end is
    // neither lost nor answered twice. erase() returns 1 when the mark was there, 0 when nobody
    // had asked.
    answer = state->loadEndWaiting.erase(id) > 0;
  }
  if (answer) answerLoadEnd(java, id, page.state == WebPage::State::Loaded);
}

// Fetches the view's page as its web view would (on the game thread, where views are made).
void fetchPage(const std::shared_ptr<JavaDesktop::State>& state, const JavaHandle& java, int id,
               const std::string& url) {
  engine::HttpRequest* request = engine::HttpRequest::create();
  request->setMethod(engine::HttpMethod::Get);
  request->setUrl(url);
  // A weak pointer, so a request still under way does not keep the State alive.
  std::weak_ptr<JavaDesktop::State> weak = state;
  request->setReplyCallback([weak, java, id](engine::HttpRequest&, const engine::HttpReply& reply) {
    pageArrived(weak, java, id, reply);
  });
  engine::HttpService::instance().send(request);
}

}  // namespace

void JavaDesktop::defineWebViews() {
  auto define = definer(*mJava);
  JavaHandle java = mJava;
  // The create handler needs shared ownership, because fetchPage() makes its weak pointer from it;
  // the other handlers here manage with the raw pointer.
  std::shared_ptr<State> shared = mState;
  State* state = mState.get();
  define(JavaMethods::createWebView, [shared, java](const Args& a) {
    WebView view{0, text(a[0]), number(a[1]), number(a[2]), number(a[3]), number(a[4]), {}};
    {
      std::lock_guard<std::mutex> guard(shared->lock);
      // Adverts draw from the same counter, so one number never names both a view and an advert.
      view.id = shared->nextHandle++;
      shared->webViews[view.id] = view;
    }
    std::printf("web view %d: %s\n", view.id, printable(view.url).c_str());
    // The view must be in the map before its fetch starts, since pageArrived() drops a page whose
    // id it cannot find. The lock is free by now because pageArrived() takes it too.
    fetchPage(shared, java, view.id, view.url);
    return JavaValue(int32_t{view.id});
  });
  // Load end comes once the page has come, true when it loaded.
  define(JavaMethods::setWebViewLoadEnd, [state, java](const Args& a) {
    const int id = number(a[0]);
    // Left empty while the page is still loading, which means that pageArrived() will answer
    // later.
    std::optional<bool> loaded;
    {
      std::lock_guard<std::mutex> guard(state->lock);
      auto view = state->webViews.find(id);
      if (view == state->webViews.end() || view->second.page.state != WebPage::State::Loading) {
        // A loaded page gives true; a failed page or an unknown id gives false, so asking about a
        // closed view still gets an answer.
        loaded = view != state->webViews.end() && view->second.page.state == WebPage::State::Loaded;
      } else {
        // Being a set, it holds an id once: asking again before the page comes still yields a
        // single answer.
        state->loadEndWaiting.insert(id);
      }
    }
    if (loaded) answerLoadEnd(java, id, *loaded);
    return JavaValue();
  });
  define(JavaMethods::removeFromSuperview, [state](const Args& a) {
    std::lock_guard<std::mutex> guard(state->lock);
    state->webViews.erase(number(a[0]));
    // The waiting mark goes with the view, so a view closed while loading never reports a load
    // end.
    state->loadEndWaiting.erase(number(a[0]));
    return JavaValue();
  });
}

void JavaDesktop::drawWebViews(engine::Image& picture, float scale) const {
  // webViews() returns its list by value, so drawing works on copies and not on the map that
  // handlers change.
  for (const WebView& view : webViews()) {
    drawWebPage(picture, engine::Rect(float(view.x), float(view.y), float(view.width), float(view.height)),
                view.page, scale);
  }
}

void JavaDesktop::defineBackup() {
  auto define = definer(*mJava);
  JavaHandle java = mJava;
  // The path is copied into the handlers, which then need nothing from State.
  const std::string file = mState->backupFile;
  define(JavaMethods::backupGoogle, [java, file](const Args& a) {
    std::string problem;
    // NOTE: the document holds the player's id and preferences: kept for the owner only, never printed.
    const bool ok = engine::storage::replaceFileAtomically(file, text(a[1]), &problem);
    if (!ok) engine::log(engine::LogPriority::Warn, kTag, "backup not kept: " + problem);
    // The file is already written or refused by now; only the news of it waits for the next frame.
    later(java, [ok](JNIEnv* env) {
      Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(env, nullptr, ok ? JNI_TRUE : JNI_FALSE);
    });
    return JavaValue();
  });
  define(JavaMethods::restoreGoogle, [java, file](const Args&) {
    // Read during the call, so the answer carries the document as it was then. One that cannot be
    // read is answered false with empty text.
    std::optional<std::string> document = engine::storage::readFileBytes(file);
    answerWithText(java, &Java_jp_co_tarvello_util_OSServiceHelpers_afterRestore, document.has_value(),
                   document.value_or(""));
    return JavaValue();
  });
}

void JavaDesktop::definePreferences() {
  auto define = definer(*mJava);
  JavaHandle java = mJava;
  define(JavaMethods::myUserDefault2json, [java](const Args& a) {
    // The JSON is built now and delivered a frame later, so a preference saved in between is
    // missing from it.
    answerWithText(java, &Java_jp_co_tarvello_util_OSServiceHelpers_stringCallback, true,
                   preferencesJson(text(a[0])));
    return JavaValue();
  });
  define(JavaMethods::isExistKeyMyUserDefault,
         [](const Args& a) { return JavaValue(engine::KeyValueStore::instance().exists(text(a[0]))); });
  // Saving writes straight to the engine's store and queues no callback.
  define(JavaMethods::savePreferenceString, [](const Args& a) {
    engine::KeyValueStore::instance().setString(text(a[0]), text(a[1]));
    return JavaValue();
  });
  define(JavaMethods::savePreferenceBool, [](const Args& a) {
    engine::KeyValueStore::instance().setBool(text(a[0]), flag(a[1]));
    return JavaValue();
  });
}

void JavaDesktop::defineAdverts() {
  auto define = definer(*mJava);
  JavaHandle java = mJava;
  State* state = mState.get();
  // Creating an advert only hands out a fresh number: nothing is recorded under it. The lock is
  // needed because web views advance the same counter.
  auto newHandle = [state](const Args&) {
    std::lock_guard<std::mutex> guard(state->lock);
    return JavaValue(int32_t{state->nextHandle++});
  };
  for (const engine::JavaMethod& m :
       {JavaMethods::createAd, JavaMethods::createMyCorpAd, JavaMethods::startWall,
        JavaMethods::createRectangleAd, JavaMethods::createIconAdAdd, JavaMethods::createIconAdWall}) {
    define(m, newHandle);
  }
  define(JavaMethods::showInterstitial, [java](const Args&) {
    // The desktop shows no advert: it opens and closes at once, one frame apart.
    later(java, [java](JNIEnv* env) {
      Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialPresent(env, nullptr);
      // Queued from inside the first answer, after the present callback has returned, so the
      // dismissal cannot overtake it.
      later(java, [](JNIEnv* e) {
        Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialDismiss(e, nullptr);
      });
    });
    return JavaValue();
  });
}

}  // namespace host
