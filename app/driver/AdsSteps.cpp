/*
 * Gives scenarios their words for adverts and opened addresses: a step that drives the local
 * advert backend, and expectations that look at what was shown, counted or opened. An entry pairs
 * a check of the words, which throws std::invalid_argument on a bad form, with an action that
 * returns nothing on success or a text saying what was found instead. The actions index the words
 * without testing their number, so the check has to pass on the same words first. Nothing is kept
 * here between steps; the state lives in the mediation and the session's engine.
 */
#include <stdexcept>

#include "adnet/Advertisements.h"
#include "adnet/HouseAds.h"
#include "app/driver/Domains.h"
#include "app/driver/Session.h"
#include "app/launch/Words.h"
#include "engine/core/Platform.h"

namespace drev::driver {

namespace {

using Words = std::vector<std::string>;

// Used twice on the same word: in the checks just for its throw, and in Compared for the number.
int Count(const std::string& word) {
    auto v = words::Count(word);
    if (!v) throw std::invalid_argument("bad count " + words::Shown(word) + ": a whole number from 0");
    return *v;
}

// The local backend of this run; made with the mediation when nothing has asked for it yet.
adnet::HouseAds* House() { return adnet::Advertisements::Instance().houseAds(); }

// Spelled as a scenario writes it, such as "top smart", because the banner expectation compares
// this text with its own words.
std::string BannerWords(const adnet::HouseAds::Banner& b) {
    if (!b.shown) return "none";
    return std::string(b.position == adnet::BannerPosition::Top ? "top" : "bottom") + " " +
           (b.type == adnet::BannerType::SmartBanner ? "smart" : "plain");
}

// Shared by the step and the expectation. The word "banner" is still w[0], so the position is w[1]
// and the optional type w[2].
void CheckBanner(const Words& w) {
    if (w.size() < 2 || w.size() > 3 || (w[1] != "top" && w[1] != "bottom" && w[1] != "none"))
        throw std::invalid_argument("expected `ads banner top|bottom|none [plain|smart]`");
    // `none` takes no type, so `ads banner none smart` is refused here although the test above
    // lets its three words through.
    if (w.size() == 3 && (w[1] == "none" || (w[2] != "plain" && w[2] != "smart")))
        throw std::invalid_argument("expected `ads banner top|bottom [plain|smart]` or `ads banner none`");
}

// An empty result means the numbers agree; otherwise the actual one comes back, so 3 against a
// wanted "2" gives "3".
std::optional<std::string> Compared(int got, const std::string& want) {
    if (got == Count(want)) return std::nullopt;
    return std::to_string(got);
}

// Null when the engine's opener is of another kind. Callers must test for it: `opened` fails then,
// while `opened-count` takes it as 0.
const RecordingUrlOpener* Opened(Session& s) {
    return dynamic_cast<const RecordingUrlOpener*>(&s.engine().urlOpener());
}

}  // namespace

// Each step laid out the same way by hand.
// clang-format off
void AddAdsSteps(Vocabulary& vocabulary) {
    vocabulary.steps.push_back(DomainStep{
        "ads",
        [](const Words& w) {
            if (!w.empty() && w[0] == "banner") return CheckBanner(w);
            if (w.size() != 1 || (w[0] != "ready" && w[0] != "none" && w[0] != "finish" && w[0] != "skip"))
                throw std::invalid_argument("expected `ads ready`, `ads none`, `ads finish`, `ads skip` or `ads banner ...`");
        },
        [](Session&, const Words& w) -> std::optional<std::string> {
            if (w[0] == "banner") {
                // As the game asks for one: through the mediation, which shows nothing before consent.
                adnet::Advertisements& ads = adnet::Advertisements::Instance();
                // A banner asked for without a type is a plain one.
                if (w[1] == "none") ads.HideBanner();
                else ads.ShowBanner(w[1] == "top" ? adnet::BannerPosition::Top : adnet::BannerPosition::Bottom,
                                    w.size() == 3 && w[2] == "smart" ? adnet::BannerType::SmartBanner
                                                                     : adnet::BannerType::Banner);
                // The step succeeds whether or not a banner came up; `expect ads banner ...` is
                // what tells.
                return std::nullopt;
            }
            adnet::HouseAds* house = House();
            if (!house) return "the local advert backend serving";
            if (w[0] == "ready" || w[0] == "none") {
                house->SetRewardedFill(w[0] == "ready");
                return std::nullopt;
            }
            // Finishing and skipping both need a video on show, so the step fails here before
            // calling the backend.
            if (!house->videoShowing()) return "no rewarded video showing";
            if (w[0] == "finish") house->FinishVideo();
            else house->SkipVideo();
            return std::nullopt;
        }});

    vocabulary.expectations.push_back(DomainExpectation{
        "ads",
        [](const Words& w) {
            if (w.empty()) throw std::invalid_argument("expected `ads banner ...` or `ads splashes|interstitials|videos|requests N`");
            if (w[0] == "banner") return CheckBanner(w);
            if (w[0] != "splashes" && w[0] != "interstitials" && w[0] != "videos" && w[0] != "requests")
                throw std::invalid_argument("unknown advert expectation " + words::Shown(w[0]) +
                                            ": banner, splashes, interstitials, videos or requests");
            if (w.size() != 2) throw std::invalid_argument("expected `ads " + w[0] + " N`");
            // The number is dropped; the call is there to refuse a bad one during the check
            // instead of in the middle of a run.
            Count(w[1]);
        },
        [](Session&, const Words& w) -> std::optional<std::string> {
            // Existing() and not Instance(), so that looking does not itself make the mediation;
            // null is an ordinary answer here.
            adnet::Advertisements* ads = adnet::Advertisements::Existing();
            adnet::HouseAds* house = ads ? ads->houseAds() : nullptr;
            // Before anything asks for adverts, nothing has been shown or requested.
            adnet::HouseAds::Counts none;
            const auto& counts = house ? house->counts() : none;
            if (w[0] == "banner") {
                std::string got = house ? BannerWords(house->banner()) : "none";
                std::string want = w[1] == "none" ? "none" : w[1] + " " + (w.size() == 3 ? w[2] : "");
                // With a type, or for `none`, the match is exact: "top smart" fails a wanted "top
                // plain". Without a type the position alone decides: `top` accepts "top smart"
                // through the prefix "top ".
                bool holds = w.size() == 3 || w[1] == "none" ? got == want : got.starts_with(w[1] + " ");
                return holds ? std::nullopt : std::optional(got);
            }
            if (w[0] == "splashes") return Compared(counts.splashes, w[1]);
            if (w[0] == "interstitials") return Compared(counts.interstitials, w[1]);
            if (w[0] == "videos") return Compared(counts.videos, w[1]);
            // The check has let no other word through, so what remains is `requests`.
            return Compared(counts.requests, w[1]);
        }});

    vocabulary.expectations.push_back(DomainExpectation{
        "opened",
        [](const Words& w) {
            if (w.size() != 1) throw std::invalid_argument("expected `opened ADDRESS`");
        },
        [](Session& s, const Words& w) -> std::optional<std::string> {
            const RecordingUrlOpener* rec = Opened(s);
            if (!rec) return "no record of opened addresses in this run";
            for (const auto& url : rec->opened)
                if (url == w[0]) return std::nullopt;
            if (rec->opened.empty()) return "nothing opened";
            // The failure names the latest address and adds " and others" when there were more.
            return "only " + rec->opened.back() + (rec->opened.size() > 1 ? " and others" : "");
        }});

    vocabulary.expectations.push_back(DomainExpectation{
        "opened-count",
        [](const Words& w) {
            if (w.size() != 1) throw std::invalid_argument("expected `opened-count N`");
            Count(w[0]);
        },
        [](Session& s, const Words& w) -> std::optional<std::string> {
            const RecordingUrlOpener* rec = Opened(s);
            return Compared(rec ? static_cast<int>(rec->opened.size()) : 0, w[0]);
        }});
    // clang-format on
}

}  // namespace drev::driver
