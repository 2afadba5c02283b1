/*
 * Simulates a rewarded-ad network whose notifications come from a worker thread in step with the
 * game's frames. Calls on RewardedAd and MobileAds change the shared Network under its mutex or
 * queue a request there. MobileAds::events() then calls sync(), which wakes the worker and blocks
 * until it has turned the requests and the load answers now due into subscriber calls and run
 * them. A video to be shown travels back through the present hook to the main loop, which creates
 * the overlay; the overlay's end callback queues one more request, answered in a later round.
 * Shutting the network down drops the hooks, so ads that outlive MobileAds stop reaching it.
 */
#include "engine/ads/mobile_ads.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/ads/ad_video_overlay.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::string AdError::toString() const { return fmt::format("Code {}: {}", code, message); }

namespace ads_detail {

// An ad only moves forward: Created, Loading, then Loaded or FailedToLoad, and from Loaded to
// Showing and Closed. Nothing leads back, so each ad loads once and plays at most once; another
// video needs a new ad.
enum class AdState { Created, Loading, Loaded, FailedToLoad, Showing, Closed, Destroyed };

// The network's side of every rewarded ad of one engine, and the worker thread that answers.
// Everything below `mutex` is shared with the worker; the main thread waits for it at the sync
// point only when a request or an answer is pending.
class Network {
public:
    // The clock is read while the mutex is held, so it must not call back into the network. The
    // present hook runs on the worker during a round, without the lock.
    struct Hooks {
        std::function<double()> clock;                        // game time; main thread
        std::function<void(std::uint64_t, double)> present;  // posts the video to the main loop
        std::function<void(std::uint64_t)> dismiss;          // main thread
    };

    Network(Hooks hooks) : hooks_(std::move(hooks)) {
#ifndef __EMSCRIPTEN__
        worker_ = std::thread([this] { run(); });
#endif
    }
    ~Network() { shutdown(); }

    // Stops the worker; afterwards every operation does nothing.
    void shutdown() {
        {
            // The lock has to be released before the join below, because the worker needs it to
            // wake and see the flag. Clearing the hooks drops the captured MobileAds and engine
            // pointers.
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
            hooks_ = {};
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    void setBehaviour(const AdNetworkBehaviour& b) {
        std::lock_guard lock(mutex_);
        behaviour_ = b;
        // Reseeding restarts the random sequence, so the same behaviour followed by the same loads
        // gives the same fills.
        rng_.seed(b.seed);
    }
    AdNetworkBehaviour behaviour() const {
        std::lock_guard lock(mutex_);
        return behaviour_;
    }

    std::uint64_t add() {
        std::lock_guard lock(mutex_);
        // Ids start at 1, which leaves 0 free for RewardedAd to mark itself destroyed.
        const std::uint64_t id = ++nextAd_;
        ads_[id];
        return id;
    }

    // The edit runs under the lock and must not call the network. A handler for an ad that is gone
    // is dropped silently.
    template <class F> void subscribe(std::uint64_t id, F&& edit) {
        std::lock_guard lock(mutex_);
        if (auto it = ads_.find(id); it != ads_.end() && it->second.state != AdState::Destroyed) edit(it->second);
    }

    void initialize(std::function<void(const AdapterStatusMap&)> onComplete) {
        Request r{Request::Initialize};
        r.initialized = std::move(onComplete);
        request(std::move(r));
    }

    // Checks the state and queues the request under one lock. The state becomes Loading here and
    // not when the worker answers, so a second load in the same frame already throws.
    void load(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        Ad& ad = ads_.at(id);
        if (ad.state == AdState::Destroyed) throw std::logic_error("the rewarded ad was destroyed");
        if (ad.state != AdState::Created) throw std::logic_error("the rewarded ad was loaded before");
        ad.state = AdState::Loading;
        // Stamped with the time of the call, so the load delay counts from here and not from the
        // next sync.
        inbox_.push_back(Request{Request::Load, id, hooks_.clock()});
    }

    // Whether the ad is ready is judged when the worker handles the request, so a show that comes
    // too early ends in the failedToShow handlers and not in an exception.
    void show(std::uint64_t id) { request(Request{Request::Show, id}); }
    void videoEnded(std::uint64_t id, bool completed) {
        request(Request{completed ? Request::Completed : Request::Dismissed, id});
    }

    bool isLoaded(std::uint64_t id) const {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        return !stopping_ && it != ads_.end() && it->second.state == AdState::Loaded;
    }

    bool isShowing(std::uint64_t id) const {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        return !stopping_ && it != ads_.end() && it->second.state == AdState::Showing;
    }

    // Requests still in the inbox are left there, since answer() skips ids it cannot find. Waiting
    // load answers are removed so that sync() does not start a round for them.
    void destroy(std::uint64_t id) {
        std::function<void(std::uint64_t)> dismiss;
        {
            std::lock_guard lock(mutex_);
            auto it = ads_.find(id);
            if (it == ads_.end()) return;
            ads_.erase(it);
            std::erase_if(due_, [id](const Due& d) { return d.ad == id; });
            dismiss = hooks_.dismiss;
        }
        // Called after the lock is released: it leads to the overlay, whose end callback takes
        // this same mutex through videoEnded(). After shutdown the hook is empty, hence the test.
        if (dismiss) dismiss(id);
    }

    // Main thread, at step 1: lets the worker answer everything due by the game time `now`.
    void sync(double now) {
        std::unique_lock lock(mutex_);
        if (stopping_) return;
        now_ = now;
        // The list is sorted by time, so the front alone tells whether anything is due.
        const bool due = !due_.empty() && due_.front().at <= now;
        if (inbox_.empty() && !due) return;
        // Each round has a number. With both counters at 4, this makes the requested one 5; the
        // worker answers, sets the finished one to 5, and the wait below ends.
        ++requestedRound_;
#ifdef __EMSCRIPTEN__
        // The web build has no threads: the round the worker would run runs here, at the same
        // point of the frame, with the same answers.
        answerRound(lock, requestedRound_);
#else
        wake_.notify_all();
        // Waiting releases the mutex, which the worker needs to answer. The stopping test keeps
        // the main thread from waiting for a worker that has left its loop.
        done_.wait(lock, [this] { return finishedRound_ == requestedRound_ || stopping_; });
#endif
    }

private:
    // Handlers are kept, and called, in the order they were subscribed.
    struct Ad {
        AdState state = AdState::Created;
        std::vector<std::function<void()>> loaded;
        std::vector<std::function<void(const AdError&)>> failedToLoad;
        std::vector<std::function<void()>> opening;
        std::vector<std::function<void(const AdError&)>> failedToShow;
        std::vector<std::function<void(const Reward&)>> earned;
        std::vector<std::function<void()>> closed;
    };

    struct Request {
        enum Kind { Initialize, Load, Show, Completed, Dismissed } kind;
        // Stays 0 for Initialize, which belongs to no ad.
        std::uint64_t ad = 0;
        double at = 0;
        std::function<void(const AdapterStatusMap&)> initialized;
    };
    // A load's answer, waiting for its time.
    struct Due {
        double at;
        std::uint64_t order;
        std::uint64_t ad;
        // Decided when the load request is handled, so changing the behaviour later does not alter
        // an answer already waiting.
        bool filled;
        AdError error;
    };

    void request(Request r) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        if (r.kind != Request::Load) r.at = hooks_.clock();
        inbox_.push_back(std::move(r));
    }

    // The lock is held except while waiting and while subscribers run. Comparing round numbers,
    // and not relying on the wake-up alone, means a round requested before the worker reaches the
    // wait is still noticed.
    void run() {
        std::unique_lock lock(mutex_);
        std::uint64_t handled = 0;
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || requestedRound_ != handled; });
            if (stopping_) break;
            handled = requestedRound_;
            answerRound(lock, handled);
            done_.notify_all();
        }
        finishedRound_ = requestedRound_;
        done_.notify_all();
    }

    // Expects the lock held and returns with it held. The round counts as finished only after the
    // last subscriber has returned, which keeps the main thread parked in sync() while handlers
    // run. Requests the handlers make go to the inbox for the next round.
    void answerRound(std::unique_lock<std::mutex>& lock, std::uint64_t round) {
        std::vector<std::function<void()>> calls;
        answer(calls);
        // Subscribers run without the lock: they may ask the network again.
        lock.unlock();
        for (auto& call : calls) call();
        lock.lock();
        finishedRound_ = round;
    }

    template <class... Args, class List> void emit(std::vector<std::function<void()>>& calls, const List& handlers,
                                                   Args... args) {
        // Handler and arguments are copied into the call, so it stays valid if the ad's lists
        // change once the lock is released.
        for (const auto& h : handlers) calls.push_back([h, args...] { h(args...); });
    }

    // Under the lock: turns the requests and the answers now due into subscriber calls.
    void answer(std::vector<std::function<void()>>& calls) {
        std::vector<Request> requests;
        // Taking the whole inbox at once leaves it empty for requests made while this round's
        // subscribers run.
        requests.swap(inbox_);
        for (Request& r : requests) {
            if (r.kind == Request::Initialize) {
                const bool reachable = !behaviour_.failLoad;
                const AdapterStatus status{reachable ? AdapterState::Ready : AdapterState::NotReady,
                                           reachable ? "Ready" : "Network unreachable"};
                AdapterStatusMap map{{MobileAds::kNetworkAdapter, status}, {MobileAds::kMediationAdapter, status}};
                if (r.initialized) calls.push_back([f = std::move(r.initialized), map] { f(map); });
                continue;
            }
            auto it = ads_.find(r.ad);
            // The ad was destroyed after the request was queued.
            if (it == ads_.end()) continue;
            Ad& ad = it->second;
            switch (r.kind) {
            case Request::Load: {
                // A load made at 10.0 with a delay of 1.5 is due at 11.5 and goes out at the first
                // round whose time has reached that. One already due is answered in this same
                // round by the loop at the end.
                Due d{r.at + behaviour_.loadDelay, ++order_, r.ad, false, {}};
                if (behaviour_.failLoad) {
                    d.error = {2, "Network error: the ad network cannot be reached"};
                } else if (behaviour_.fillRate >= 1.0 ||
                           (behaviour_.fillRate > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < behaviour_.fillRate)) {
                    d.filled = true;
                } else {
                    d.error = {3, "No fill: the ad network has no video for this ad unit"};
                }
                // Keeps the list sorted for the checks on its front. With answers waiting at 3.0
                // and 5.0, a new one for 5.0 goes last, because its order number is higher.
                due_.insert(std::upper_bound(due_.begin(), due_.end(), d,
                                             [](const Due& a, const Due& b) { return a.at < b.at || (a.at == b.at && a.order < b.order); }),
                            std::move(d));
                break;
            }
            case Request::Show:
                // A refused show leaves the state alone: an ad still loading goes on loading, and
                // one that failed to play stays Loaded and can be tried again.
                if (ad.state != AdState::Loaded) {
                    emit(calls, ad.failedToShow, AdError{4, "The ad is not ready to be shown"});
                } else if (behaviour_.failShow) {
                    emit(calls, ad.failedToShow, AdError{1, "Internal error: the video could not be played"});
                } else {
                    ad.state = AdState::Showing;
                    // Queued ahead of the opening handlers, so the overlay is posted to the main
                    // loop before anything those handlers post.
                    if (hooks_.present) calls.push_back([present = hooks_.present, id = r.ad, length = behaviour_.videoLength] {
                        present(id, length);
                    });
                    emit(calls, ad.opening);
                }
                break;
            case Request::Completed:
            case Request::Dismissed:
                // Only the first end of a showing video counts; a repeated report finds the ad
                // Closed and cannot grant a second reward.
                if (ad.state != AdState::Showing) break;
                ad.state = AdState::Closed;
                // The reward goes out before the closing, so a closed handler can already tell
                // whether the video earned one.
                if (r.kind == Request::Completed) emit(calls, ad.earned, Reward{"Reward", 1.0});
                emit(calls, ad.closed);
                break;
            case Request::Initialize:
                break;
            }
        }
        // Runs after the requests so that loads queued in this round can be answered in it. The
        // entry is moved out before it is erased.
        while (!due_.empty() && due_.front().at <= now_) {
            Due d = std::move(due_.front());
            due_.erase(due_.begin());
            auto it = ads_.find(d.ad);
            if (it == ads_.end() || it->second.state != AdState::Loading) continue;
            Ad& ad = it->second;
            ad.state = d.filled ? AdState::Loaded : AdState::FailedToLoad;
            if (d.filled) emit(calls, ad.loaded);
            else emit(calls, ad.failedToLoad, d.error);
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Hooks hooks_;
    bool stopping_ = false;
    AdNetworkBehaviour behaviour_;
    std::mt19937 rng_{1};
    // Game time of the latest sync, which the worker compares with the due times instead of
    // reading the clock itself.
    double now_ = 0;
    std::uint64_t requestedRound_ = 0;
    std::uint64_t finishedRound_ = 0;
    std::uint64_t nextAd_ = 0;
    std::uint64_t order_ = 0;
    std::map<std::uint64_t, Ad> ads_;
    std::vector<Request> inbox_;
    std::vector<Due> due_;  // by time, then by request order
    std::thread worker_;    // last: starts once everything above exists
};

} // namespace ads_detail

using ads_detail::Network;

// ---- RewardedAd

RewardedAd::RewardedAd(std::shared_ptr<Network> network, std::uint64_t id, std::string adUnitId)
    : network_(std::move(network)), id_(id), adUnitId_(std::move(adUnitId)) {}

// Harmless after an explicit destroy(), which leaves the id at 0.
RewardedAd::~RewardedAd() { destroy(); }

void RewardedAd::onAdLoaded(std::function<void()> h) {
    // The lambda takes its ad as auto because the type is private to Network. Capturing the
    // handler by reference works since subscribe() runs the lambda before it returns.
    network_->subscribe(id_, [&](auto& ad) { ad.loaded.push_back(std::move(h)); });
}
void RewardedAd::onAdFailedToLoad(std::function<void(const AdError&)> h) {
    network_->subscribe(id_, [&](auto& ad) { ad.failedToLoad.push_back(std::move(h)); });
}
void RewardedAd::onAdOpening(std::function<void()> h) {
    network_->subscribe(id_, [&](auto& ad) { ad.opening.push_back(std::move(h)); });
}
void RewardedAd::onAdFailedToShow(std::function<void(const AdError&)> h) {
    network_->subscribe(id_, [&](auto& ad) { ad.failedToShow.push_back(std::move(h)); });
}
void RewardedAd::onUserEarnedReward(std::function<void(const Reward&)> h) {
    network_->subscribe(id_, [&](auto& ad) { ad.earned.push_back(std::move(h)); });
}
void RewardedAd::onAdClosed(std::function<void()> h) {
    network_->subscribe(id_, [&](auto& ad) { ad.closed.push_back(std::move(h)); });
}

void RewardedAd::loadAd(const AdRequest&) {
    if (id_ == 0) throw std::logic_error("the rewarded ad was destroyed");
    network_->load(id_);
}
bool RewardedAd::isLoaded() const { return id_ != 0 && network_->isLoaded(id_); }
void RewardedAd::show() {
    if (id_ == 0) throw std::logic_error("the rewarded ad was destroyed");
    network_->show(id_);
}
void RewardedAd::destroy() {
    if (id_ == 0) return;
    network_->destroy(id_);
    id_ = 0;
}

// ---- MobileAds

MobileAds::MobileAds(Engine& engine) : engine_(engine) {
    // Shared by every engine in the process and atomic, so each MobileAds gets its own number,
    // starting at 1.
    static std::atomic<std::uint64_t> instances{0};
    instanceId_ = ++instances;
    Network::Hooks hooks;
    hooks.clock = [&engine] { return engine.time().time(); };
    // Called on the worker, so it only posts; the overlay itself is created on the main loop.
    hooks.present = [this](std::uint64_t ad, double length) {
        engine_.mainLoop().post([this, ad, length] { present(ad, length); });
    };
    hooks.dismiss = [this](std::uint64_t ad) { dismiss(ad); };
    network_ = std::make_shared<Network>(std::move(hooks));
}

// Every RewardedAd shares ownership of the network and may outlive this object, so the worker is
// stopped here explicitly and not left to the network's destructor.
MobileAds::~MobileAds() { network_->shutdown(); }

void MobileAds::setBehaviour(const AdNetworkBehaviour& behaviour) { network_->setBehaviour(behaviour); }
AdNetworkBehaviour MobileAds::behaviour() const { return network_->behaviour(); }

void MobileAds::initialize(std::function<void(const AdapterStatusMap&)> onComplete) {
    const AdNetworkBehaviour b = behaviour();
    Log::write(fmt::format("Ads SDK: simulated network, load delay {} s, video {} s, fill {}{}{}", b.loadDelay,
                           b.videoLength, b.fillRate, b.failLoad ? ", every load fails" : "",
                           b.failShow ? ", every show fails" : ""));
    network_->initialize(std::move(onComplete));
}

std::shared_ptr<RewardedAd> MobileAds::createRewardedAd(const std::string& adUnitId) {
    // An empty string passes this test too, as all_of is true for an empty range. The cast keeps
    // bytes of 0x80 and above, as in UTF-8 letters, from turning negative and counting as blanks.
    if (std::all_of(adUnitId.begin(), adUnitId.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
        throw std::invalid_argument("a rewarded ad needs an ad unit identifier");
    // The constructor is private and open to MobileAds as a friend, which std::make_shared could
    // not use.
    return std::shared_ptr<RewardedAd>(new RewardedAd(network_, network_->add(), adUnitId));
}

AdVideoOverlay* MobileAds::overlay() const { return overlays_.empty() ? nullptr : overlays_.begin()->second; }

void MobileAds::events() {
    // A video on the screen has the keys before the game: back closes it as its button does (a
    // phone's back key), and nothing pauses under it.
    if (AdVideoOverlay* shown = overlay()) {
        Input& input = engine_.input();
        if (input.consumeKey(KeyAction::Back)) shown->close();
        input.consumeKey(KeyAction::Pause);
    }
    network_->sync(engine_.time().time());
}

void MobileAds::present(std::uint64_t ad, double length) {
    // Destroyed between the worker's answer and this frame: nothing to show.
    if (!network_->isShowing(ad)) return;
    // A weak pointer, so an overlay does not keep the network alive; if the network is gone, the
    // end of the video is ignored.
    std::weak_ptr<Network> network = network_;
    overlays_[ad] = &AdVideoOverlay::present(engine_.world(), ad, length, [network, ad](bool completed) {
        if (auto n = network.lock()) n->videoEnded(ad, completed);
    });
}

// May come while the world is being torn down (an ad destroyed with its owner's scene).
void MobileAds::dismiss(std::uint64_t ad) {
    auto it = overlays_.find(ad);
    if (it == overlays_.end()) return;
    AdVideoOverlay* overlay = it->second;
    // Erased before the overlay is told to go, so a forget() call made on its way out finds no
    // entry and the iterator is not used again.
    overlays_.erase(it);
    overlay->dismiss();
}

void MobileAds::forget(const AdVideoOverlay& overlay) {
    auto it = overlays_.find(overlay.ad());
    // The pointer is compared as well as the id, so an overlay going away cannot remove an entry
    // that now belongs to another one.
    if (it != overlays_.end() && it->second == &overlay) overlays_.erase(it);
}

} // namespace engine
