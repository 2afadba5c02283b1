/*
 * Plays a level the way a watching person would: a plan of cues is read from text or derived from
 * a winning run, and a ball presses or lets go a reaction time after each cue shows. Sights finds
 * the dangers on a world's first update and then tracks their phases frame by frame, so the
 * drivers must gather before they look anything up. PersonDriver runs many followers in one world
 * and reports outcomes in entry order, which the figures and the search rely on to slice results.
 * RecordDriver plays one run and logs what could be seen, from which planFromRun picks cues and
 * searchPlan then tunes their values.
 */
#include "content/proof/person.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>

#include "content/content_paths.h"
#include "content/level_registries.h"
#include "content/proof/level_search.h"
#include "content/proof/proof_world.h"
#include "engine/physics/collider.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/render/camera.h"
#include "game/world/enemies/box_glove_enemy_script.h"
#include "game/world/enemies/character_dancing_script.h"
#include "game/world/enemies/character_enemy_run_circle_script.h"
#include "game/world/enemies/character_enemy_side_strafe_script.h"
#include "game/world/enemies/multiple_enemies_controller_script.h"
#include "game/world/enemies/rotating_bar_enemy_script.h"

namespace content::proof {

using namespace detail;

// ------------------------------------------------------------------------------------ the plan

namespace {

// A cue stores no verb: its index decides it, even for a press and odd for letting go. Inserting
// or removing a single cue would therefore flip the meaning of those after it.
std::string verb(std::size_t k) { return k % 2 == 0 ? "hold" : "let go"; }

std::string cueText(const Cue& c) {
    switch (c.kind) {
    case Cue::Kind::Now:
        return "at once";
    case Cue::Kind::Short:
        // The sign moves into the word, so -0.5 prints as "0.50 units past" and parse turns it
        // back into -0.5. Two decimals match the rounding that planFromRun and searchPlan give
        // these values.
        return c.value >= 0.0 ? fmt::format("{:.2f} units short of '{}'", c.value, c.target)
                              : fmt::format("{:.2f} units past '{}'", -c.value, c.target);
    case Cue::Kind::Turn:
        // One decimal of a percent is a thousandth of the cycle, the same grain the plans are
        // rounded to, so 0.125 prints as 12.5 and reads back as the same value.
        return fmt::format("when '{}' is {:.1f} % round", c.target, c.value * 100.0);
    }
    return {};
}

} // namespace

// Writes the form that parse accepts: the comment lines start with # and the descriptions stand in
// brackets, and parse drops both. The describe list may be shorter than the cues; a missing or
// empty entry leaves the brackets out.
std::string Plan::text(const std::vector<std::string>& comment, const std::vector<std::string>& describe) const {
    std::string out;
    for (const std::string& line : comment) out += "# " + line + "\n";
    for (std::size_t k = 0; k < cues.size(); ++k) {
        out += verb(k) + " " + cueText(cues[k]);
        if (k < describe.size() && !describe[k].empty()) out += " (" + describe[k] + ")";
        out += "\n";
    }
    return out;
}

Plan Plan::parse(const std::string& text, const std::string& sourceName) {
    // Groups: 1 the verb, 2 "at once", 3 and 4 a turn's target and percentage, 5 to 7 the units,
    // the side and the target. The branches below depend on this numbering. A target's name cannot
    // contain a single quote, and the trailing white space allowed at the end also takes a
    // carriage return.
    static const std::regex line(
        R"(^(hold|let go) (?:(at once)|when '([^']+)' is (-?[0-9.]+) % round|(-?[0-9.]+) units (short of|past) '([^']+)')(?: \(.*\))?\s*$)");
    Plan plan;
    std::istringstream in(text);
    int number = 0;
    for (std::string s; std::getline(in, s);) {
        ++number;
        // Skipped lines have already been counted, so an error names the line as an editor shows
        // it. The # must be the first character; an indented one falls through and is refused as a
        // cue.
        if (s.empty() || s[0] == '#' || s.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::smatch m;
        const std::string where = sourceName + ":" + std::to_string(number) + ": ";
        if (!std::regex_match(s, m, line))
            throw engine::InputScriptError(where + "not a cue: '" + s + "'");
        // The number of cues read so far is this cue's index, so its expected verb follows from
        // it.
        if (m[1] != verb(plan.cues.size()))
            throw engine::InputScriptError(where + "a plan alternates hold and let go, starting with hold");
        Cue c;
        if (m[2].matched) {
            c.kind = Cue::Kind::Now;
        } else if (m[3].matched) {
            c.kind = Cue::Kind::Turn;
            c.target = m[3];
            c.value = std::stod(m[4]) / 100.0;
            // The range is half open: 100 % is the same point of the cycle as 0 %, so just one of
            // the two spellings is taken.
            if (!(c.value >= 0.0 && c.value < 1.0))
                throw engine::InputScriptError(where + "a turn is from 0 to 100 % round: '" + s + "'");
        } else {
            c.kind = Cue::Kind::Short;
            c.target = m[7];
            c.value = std::stod(m[5]) * (m[6] == "past" ? -1.0 : 1.0);
        }
        plan.cues.push_back(std::move(c));
    }
    return plan;
}

Plan Plan::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw engine::InputScriptError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

// The same base and k give the same trial again: base 3 and k 7 make seed 3007, and bases stay
// apart while k is below 1000. The wait comes from a stream of its own, with a second seed word,
// so drawing it leaves the hand's stream, seeded from the trial's seed alone, untouched.
PersonTrial PersonTrial::drawn(std::uint32_t base, int k) {
    PersonTrial t;
    t.seed = base * 1000u + static_cast<std::uint32_t>(k);
    std::seed_seq streams{t.seed, 0x1D1Eu};
    std::mt19937 random(streams);
    t.wait = std::uniform_real_distribution<double>(Person::WAIT_MIN, Person::WAIT_MAX)(random);
    return t;
}

int PersonTrials::wins() const {
    return static_cast<int>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const PersonOutcome& o) { return o.outcome.won; }));
}

// Groups the lost trials by cause, as in "3 hit 'Bar', 1 ran out of time". The map puts the causes
// in alphabetical order, not by count, so the text is the same however the trials were ordered.
std::string PersonTrials::losses() const {
    std::map<std::string, int> causes;
    for (const PersonOutcome& o : outcomes)
        if (!o.outcome.won) ++causes[o.outcome.cause];
    std::string out;
    for (const auto& [cause, count] : causes) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", count, cause);
    return out;
}

std::filesystem::path committedPlanFile(const std::filesystem::path& contentDir, const std::string& sceneName) {
    return dataFile(contentDir, std::filesystem::path("proof") / "runs" / (sceneName + ".txt"));
}

std::string planText(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                     const std::string& sceneName, const Plan& plan, const PersonFigures& figures) {
    // Each of these strings becomes one # line, which parse skips, so the figures are there for
    // the reader and do not influence how the plan plays. The descriptions come from describeCues,
    // which builds a world of the level to make them.
    return plan.text(
        {sceneName + ": the plan of cues the level proof's person follows, from the home screen; hold (press) and",
         "let go when each cue is seen, a reaction time late; never by the clock",
         fmt::format("{} of {} trials win (waits of {}-{} s, reactions {:.2f}-{:.2f} s, hands +-{:.2f} s); a sloppier "
                     "person {} of {}",
                     figures.person.wins(), figures.person.trials(), Person::WAIT_MIN, Person::WAIT_MAX,
                     Person::typical().reactionMin, Person::typical().reactionMax, Person::typical().hand,
                     figures.sloppy.wins(), figures.sloppy.trials()),
         fmt::format("cues {}; difficulty {:.2f}", plan.cues.size(), figures.difficulty())},
        describeCues(registries, contentDir, sceneName, plan));
}

// Moves the switches from level frames to game frames. The shift is made in whole frames and
// turned into times afterwards, so adding seconds cannot round a switch into a neighbouring frame.
std::string gameInputScript(const LevelRun& fingers, const std::vector<std::string>& comment) {
    LevelRun script;
    for (int f : fingers.frames()) script.switches.push_back(LevelRun::frameTime(f + GAME_FRAMES_BEFORE_LEVEL));
    return script.inputScript(comment);
}

// Prepares a data folder from which the game starts at the given level. The level goes under both
// the played and the displayed key, and the values are stored as text, the flag as the word True.
void writeSavedGame(const std::filesystem::path& dataFolder, int level) {
    std::filesystem::create_directories(dataFolder);
    auto prefs = engine::openPreferenceStore(dataFolder, [](std::string_view) {});
    const std::string n = std::to_string(level);
    prefs->setString(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, "True");
    prefs->setString(GameConstants::PREFS_GAME_STATE_LEVEL_INT, n);
    prefs->setString(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, n);
    prefs->commit();
    prefs->checkpoint();
}

// ------------------------------------------------------------------------------- the beats seen

namespace {

// The part of x above the whole number below it, for negative x too: wrap(-0.25) is 0.75, where
// fmod would give -0.25. Phases that run over either end of the cycle depend on this.
double wrap(double x) { return x - std::floor(x); }

// Degrees about the up axis of a direction in the ground plane, as the level files turn things.
double yawOf(const engine::Vec3& d) { return std::atan2(d.x, d.z) * 57.29577951308232; }

// What a person can see of the level's dangers: where each is beside the road, whether it is on
// screen for a ball, and for the moving ones where they are in their cycle.
class Sights {
public:
    // One danger as seen from the road. The pointers are borrowed from the world, so a Danger must
    // not be used after its world is gone.
    struct Danger {
        std::string name;
        const BaseEnemyScript* script = nullptr;
        std::vector<const engine::Collider*> colliders;
        float place = 0.0f;       // the road's distance nearest the danger
        double roadYaw = 0.0;     // the road's heading there
        enum class Kind { Still, Bar, Carousel, Ring, Strafers, Gloves } kind = Kind::Still;
        const MultipleEnemiesControllerScript* timer = nullptr;
        int timerFrames = 0;
        // Fractions of one cycle, now and one frame ago; crossed compares the two.
        double phase = 0.0, previous = 0.0;
        bool moving() const { return kind != Kind::Still; }
    };

    // Characters are made on their components' first frame: gather on the first update.
    void gather(engine::World& world, const PathScript& path) {
        // When several cameras are not UI cameras, the last one found is used.
        camera_ = nullptr;
        std::vector<engine::Camera*> cameras;
        world.findComponents<engine::Camera>(cameras, true);
        for (engine::Camera* c : cameras)
            if (!c->uiCamera) camera_ = c;
        // The camera follows the ball this far behind; it stands behind the path's start now.
        if (camera_) cameraBack_ = path.calculatePointOnPath(0.0f).position.z - camera_->transform().position().z;
        std::vector<MultipleEnemiesControllerScript*> timers;
        world.findComponents<MultipleEnemiesControllerScript>(timers);
        std::vector<BaseEnemyScript*> enemies;
        world.findComponents<BaseEnemyScript>(enemies);
        const float length = path.getPathLength();
        for (BaseEnemyScript* e : enemies) {
            const engine::SceneObject* parent = e->sceneObject().parent();
            if (parent && parent->getComponentInParent<BaseEnemyScript>()) continue;  // a carousel's dancer
            Danger d;
            d.name = e->sceneObject().name();
            d.script = e;
            std::vector<engine::Collider*> colliders;
            e->sceneObject().getComponentsInChildren<engine::Collider>(colliders, true);
            d.colliders.assign(colliders.begin(), colliders.end());
            // visible works from the colliders' bounds, so a danger without any could not be seen.
            if (d.colliders.empty()) continue;
            const engine::Vec3 at = e->transform().position();
            float best = 1e30f;
            // Walks the road in steps of 0.05 units and compares squared distances in the ground
            // plane, leaving height out. The strict comparison keeps the earlier place where the
            // road passes a danger twice at the same distance.
            for (float s = 0.0f; s <= length; s += 0.05f) {
                const engine::Vec3 p = path.calculatePointOnPath(s).position;
                const float dd = (p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z);
                if (dd < best) {
                    best = dd;
                    d.place = s;
                }
            }
            // The heading is that of a chord 0.4 units long around the place. For a danger at
            // either end of the road, one of the two samples lies slightly outside 0 to length.
            const engine::Vec3 a = path.calculatePointOnPath(d.place - 0.2f).position;
            const engine::Vec3 b = path.calculatePointOnPath(d.place + 0.2f).position;
            d.roadYaw = yawOf(b - a);
            // Bars and carousels share a script; a dancer below the turning part tells them apart.
            if (auto* bar = dynamic_cast<const RotatingBarEnemyScript*>(e)) {
                d.kind = bar->rotateTransform && bar->rotateTransform->sceneObject()
                                                     .getComponentInChildren<CharacterDancingScript>(true)
                             ? Danger::Kind::Carousel
                             : Danger::Kind::Bar;
                // Without a turning part there is no angle to read. Marking it still also keeps
                // phaseOf from dereferencing the null transform.
                if (!bar->rotateTransform) d.kind = Danger::Kind::Still;
            } else if (dynamic_cast<const CharacterEnemyRunCircleScript*>(e)) {
                d.kind = Danger::Kind::Ring;
            } else if (dynamic_cast<const CharacterEnemySideStrafeScript*>(e)) {
                d.kind = Danger::Kind::Strafers;
            } else if (dynamic_cast<const BoxGloveEnemyScript*>(e)) {
                // A glove has no clock of its own here: its cycle is that of the controller whose
                // list holds its animator. A glove that no controller lists stays Still.
                const auto* animator = e->sceneObject().getComponentInChildren<engine::Animator>(true);
                for (const MultipleEnemiesControllerScript* t : timers)
                    if (animator && std::find(t->animators.begin(), t->animators.end(), animator) != t->animators.end())
                        d.timer = t;
                if (d.timer) {
                    d.kind = Danger::Kind::Gloves;
                    // The cycle is counted in whole frames, rounded up. The small subtraction
                    // absorbs float noise: a quotient of 90.0005 gives 90 frames, not 91. The
                    // lower bound of 1 keeps the division in phaseOf away from zero.
                    d.timerFrames = std::max(1, static_cast<int>(std::ceil(d.timer->waitTime / kFrame - 1e-3f)));
                }
            }
            dangers_.push_back(std::move(d));
        }
        // planFromRun takes the first match as the nearest danger ahead, which needs this order.
        // The sort has to come before the name index, since that stores positions in the sorted
        // list.
        std::sort(dangers_.begin(), dangers_.end(), [](const Danger& a, const Danger& b) { return a.place < b.place; });
        // When two dangers share a name, the one further along the road holds the entry.
        for (std::size_t k = 0; k < dangers_.size(); ++k) byName_[dangers_[k].name] = static_cast<int>(k);
        refresh();
        // The first refresh left the default 0 in previous. Copying the phase over makes the first
        // frame's movement zero, so no cue seems to be passed by the jump from 0 to the real
        // phase.
        for (Danger& d : dangers_) d.previous = d.phase;
    }

    // Once a frame, after the level's beats have moved.
    void refresh() {
        for (Danger& d : dangers_) {
            d.previous = d.phase;
            d.phase = phaseOf(d);
        }
    }

    int find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? -1 : it->second;
    }
    const Danger& operator[](int k) const { return dangers_[k]; }
    const std::vector<Danger>& all() const { return dangers_; }

    // Whether the danger shows on the main camera while it follows a ball at `ball`.
    bool visible(int k, const engine::Vec3& ball) const {
        // Without a main camera nothing can be judged out of view, so every danger counts as seen.
        if (!camera_) return true;
        const Danger& d = dangers_[k];
        if (!d.script->sceneObject().activeInHierarchy()) return false;
        engine::Transform& t = camera_->transform();
        // The world has one camera but many balls, so it is moved to where it would follow this
        // ball, keeping its height, and put back below. Leaving it moved would change what the
        // rest of the frame sees.
        const engine::Vec3 saved = t.position();
        t.setPosition(engine::Vec3(ball.x, saved.y, ball.z - cameraBack_));
        bool seen = false;
        const engine::Vec2 screen(720.0f, 1280.0f);
        for (const engine::Collider* c : d.colliders) {
            if (seen) break;
            if (!c->isActiveAndEnabled()) continue;
            const engine::WorldShape shape = c->worldShape();
            const engine::Vec3 lo = shape.bounds.min, hi = shape.bounds.max;
            // The three bits of corner choose the low or high side on each axis: 5 is high x, low
            // y, high z. One corner in front of the camera and inside the screen is enough.
            for (int corner = 0; corner < 8 && !seen; ++corner) {
                const engine::Vec3 w((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
                const engine::Vec3 s = camera_->worldToScreenPoint(w, screen);
                seen = s.z > 0.0f && s.x >= 0.0f && s.x <= screen.x && s.y >= 0.0f && s.y <= screen.y;
            }
        }
        t.setPosition(saved);
        return seen;
    }

    // Whether the danger passed `value` of its cycle in this frame.
    bool crossed(int k, double value) const {
        const Danger& d = dangers_[k];
        // Takes the movement as forwards and less than a full cycle. From 0.98 to 0.03 it moved
        // 0.05; the value 0 lies 0.03 back and counts, while 0.98 lies the full 0.05 back and does
        // not. Leaving out the start and including the end keeps one value from counting in two
        // successive frames. A danger that did not move passes nothing.
        const double moved = wrap(d.phase - d.previous);
        return moved > 0.0 && wrap(d.phase - value) < moved;
    }

    // What a person sees at `value` of the danger's cycle.
    std::string describe(int k, double value) const {
        const Danger& d = dangers_[k];
        switch (d.kind) {
        case Danger::Kind::Bar:
            // A cycle is half a turn here, because phaseOf treats a bar as looking the same after
            // 180 degrees.
            return fmt::format("its arm {:.0f} degrees on from lying along the road", value * 180.0);
        case Danger::Kind::Carousel:
            return fmt::format("its dancers {:.0f} degrees on from lying along the road", value * 180.0);
        case Danger::Kind::Ring: {
            const auto* ring = static_cast<const CharacterEnemyRunCircleScript*>(d.script);
            return fmt::format("the runners {:.0f} of the {} degrees between two on", value * step(*ring), step(*ring));
        }
        case Danger::Kind::Strafers: {
            const auto* s = static_cast<const CharacterEnemySideStrafeScript*>(d.script);
            // Undoes the unfolding in phaseOf: the first half of u runs left to right, the second
            // half back. With radius 2 and value 0.875, u is 7, past the turning point at 4, so x
            // is 2 - 3 = -1: one unit left of the middle, jogging left.
            const double u = value * 4.0 * s->radius;
            const bool right = u < 2.0 * s->radius;
            const double x = right ? u - s->radius : s->radius - (u - 2.0 * s->radius);
            return fmt::format("the first of them {:.1f} {} of the road's middle, jogging {}", std::abs(x),
                               x >= 0.0 ? "right" : "left", right ? "right" : "left");
        }
        case Danger::Kind::Gloves:
            return fmt::format("{:.2f} s after its row's punch starts", value * d.timerFrames * kFrame);
        case Danger::Kind::Still:
            break;
        }
        return {};
    }

private:
    // Degrees from one runner to the next, in whole degrees: 45 for eight runners. A count of zero
    // is treated as one, which avoids dividing by zero.
    static int step(const CharacterEnemyRunCircleScript& ring) { return 360 / std::max(1, ring.numberOfEnemies); }

    // Maps each kind's motion to a phase that grows from 0 towards 1 and starts again. It must
    // grow, since crossed would read a small step backwards as almost a whole cycle. The static
    // casts rest on gather having set the kind from a matching dynamic cast.
    double phaseOf(const Danger& d) const {
        switch (d.kind) {
        case Danger::Kind::Bar:
        case Danger::Kind::Carousel: {
            const auto* bar = static_cast<const RotatingBarEnemyScript*>(d.script);
            const engine::Transform& t = *bar->rotateTransform;
            // A bar lies along its local x, a carousel's dancers along its local z.
            const double yaw = yawOf(d.kind == Danger::Kind::Bar ? t.right() : t.forward());
            // Measured from the road's heading, so a value means the same view wherever the road
            // points. Reversed bars get the sign flipped to keep the phase growing. Dividing by
            // 180 makes opposite ends equal: 45 and 225 degrees both give 0.25.
            const double turned = (bar->reverse ? -1.0 : 1.0) * (yaw - d.roadYaw);
            return wrap(turned / 180.0);
        }
        case Danger::Kind::Ring: {
            const auto* ring = static_cast<const CharacterEnemyRunCircleScript*>(d.script);
            const double turned = (ring->reverse ? -1.0 : 1.0) * (yawOf(ring->transform().forward()) - d.roadYaw);
            // The ring looks the same once each runner has reached the next one's place. With
            // eight runners, 99 degrees is 2.2 steps, a phase of 0.2.
            return wrap(turned / step(*ring));
        }
        case Danger::Kind::Strafers: {
            const auto* s = static_cast<const CharacterEnemySideStrafeScript*>(d.script);
            // Without a mover or a radius there is no path to measure. The constant 0 avoids a
            // null pointer and a division by zero, and no value is then ever crossed.
            if (!s->lineMovementConstant || s->radius <= 0.0f) return 0.0;
            const LineMovementConstant& m = *s->lineMovementConstant;
            // Unfolds the way there and back into one length of four radii. With radius 2, x = -1
            // gives 1 when moving right and 7 when moving left, so the same spot has a different
            // phase in each direction.
            const double u = m.direction > 0.0f ? m.currentPositionX + s->radius
                                                : 3.0 * s->radius - m.currentPositionX;
            return wrap(u / (4.0 * s->radius));
        }
        case Danger::Kind::Gloves:
            return wrap(d.timer->currentTime / (d.timerFrames * kFrame));
        case Danger::Kind::Still:
            break;
        }
        return 0.0;
    }

    engine::Camera* camera_ = nullptr;
    float cameraBack_ = 0.0f;
    std::vector<Danger> dangers_;
    std::map<std::string, int> byName_;
};

// ------------------------------------------------------------------------------- playing a plan

struct Follower {
    // Borrowed: the plan must outlive the driver that plays it.
    const Plan* plan = nullptr;
    Person person;
    PersonTrial trial;
    // The trial's own random stream. It gives the reaction first and then one offset per switch,
    // so changing the order of the draws would change the replayed trials.
    std::mt19937 hand;
    double reaction = 0.0;
    int ball = -1;
    std::size_t next = 0;      // the cue watched for
    double armed = 0.0;        // the cue is watched from this time on
    bool pending = false;      // a switch decided, not yet landed
    double landsAt = 0.0;
    bool stood = false;
    // Its size also tells what the finger does next: an even count means the next switch is a
    // press.
    std::vector<int> frames;   // the frames the switches landed in
    std::vector<int> targets;  // of each cue, in the sights
};

// Gives each entry a ball, an input and a touch latch of its own in one shared world, so the
// trials meet the same dangers at the same times. The sights are refreshed once per frame for all
// of them, while visibility is judged ball by ball.
class PersonDriver final : public engine::Component {
public:
    struct Entry {
        const Plan* plan;
        Person person;
        PersonTrial trial;
    };
    PersonDriver(const LevelRegistries& registries, std::vector<Entry> entries)
        : registries_(registries), entries_(std::move(entries)) {}

    void start() override {
        pool_.attach(*this, registries_);
        for (const Entry& e : entries_) {
            Follower f;
            f.plan = e.plan;
            f.person = e.person;
            f.trial = e.trial;
            std::seed_seq streams{e.trial.seed};
            f.hand.seed(streams);
            f.reaction = std::uniform_real_distribution<double>(e.person.reactionMin, e.person.reactionMax)(f.hand);
            // Cues are not watched before the trial's wait is over, so the dangers are at whatever
            // phase the wait leaves them.
            f.armed = e.trial.wait;
            f.ball = pool_.takeAtStart();
            Probe& p = pool_[f.ball];
            // The latch is built on the input it reads, so the input has to exist first.
            p.input = std::make_unique<engine::Input>();
            p.latch.emplace(*p.input);
            followers_.push_back(std::move(f));
        }
    }

    void update() override {
        const int frame = frame_++;
        const double now = engine().time().time();
        if (frame == 0) {
            sights_.gather(world(), pool_.path());
            for (Follower& f : followers_)
                for (const Cue& c : f.plan->cues) {
                    // A Now cue gets -1 so that targets keeps the same indices as the plan's cues.
                    const int k = c.kind == Cue::Kind::Now ? -1 : sights_.find(c.target);
                    if (c.kind != Cue::Kind::Now && k < 0)
                        throw std::invalid_argument("the plan names '" + c.target + "', which is no danger of the level");
                    // A still danger's phase does not change, so the cue could not be passed and
                    // the ball would wait until time ran out.
                    if (c.kind == Cue::Kind::Turn && !sights_[k].moving())
                        throw std::invalid_argument("the plan waits for '" + c.target + "' to turn, which stands still");
                    f.targets.push_back(k);
                }
        } else {
            sights_.refresh();
        }
        for (Follower& f : followers_) {
            Probe& p = pool_[f.ball];
            // A ball that is done is switched off at the next update and gets no more input.
            if (p.finished() || f.stood) {
                if (p.script->sceneObject().activeSelf()) p.script->sceneObject().setActive(false);
                continue;
            }
            // The switch lands in the first frame at or after its time; the tiny margin keeps
            // rounding from pushing it a frame later. It is applied before beginFrame and the
            // latch below, so the ball feels it in this same frame.
            if (f.pending && f.landsAt <= now + 1e-9) {
                if (f.frames.size() % 2 == 0) p.input->press(engine::Input::kScript, engine::Vec2(360.0f, 640.0f));
                else p.input->release(engine::Input::kScript);
                f.frames.push_back(frame);
                f.pending = false;
                // Watching for the next cue starts now, and that cue may already be noticed in
                // this frame.
                f.armed = now;
                ++f.next;
            }
            // Going again after letting go, a person first lets the ball come to rest.
            const bool ready = f.next % 2 == 1 || f.next == 0 || p.speed() == 0.0f;
            // One switch is in flight at a time. A turn passed while the follower is not watching
            // or not ready is missed and has to come round again, whereas a distance cue still
            // holds later, as long as its danger is in view.
            if (!f.pending && f.next < f.plan->cues.size() && now >= f.armed - 1e-9 && ready && seen(f, p)) {
                f.pending = true;
                // Seen at 2.0 s with a reaction of 0.3 and an offset of -0.05, the switch lands at
                // 2.25 s. The reaction is one figure for the whole trial; the offset is drawn anew
                // for each switch.
                f.landsAt = now + f.reaction +
                            std::uniform_real_distribution<double>(-f.person.hand, f.person.hand)(f.hand);
            }
            p.input->beginFrame();
            const bool held = p.latch->getTouchInput();
            p.manager->updatePlayerBallMovement(held);
            // With no cues left, the finger up and the ball at rest, nothing more would be
            // pressed. Ending the trial here saves the world from running on to the time limit for
            // it.
            if (!f.pending && f.next >= f.plan->cues.size() && !held && p.speed() == 0.0f) {
                f.stood = true;
                p.endTime = static_cast<float>(now);
            }
        }
    }

    bool allFinished() const {
        return std::all_of(followers_.begin(), followers_.end(),
                           [this](const Follower& f) { return pool_[f.ball].finished() || f.stood; });
    }

    // Results keep the order in which the entries were given; callers find a trial by its
    // position. A ball still rolling is given the present time.
    std::vector<PersonOutcome> outcomes(float now) const {
        std::vector<PersonOutcome> out;
        for (const Follower& f : followers_) {
            const Probe& p = pool_[f.ball];
            PersonOutcome o;
            o.trial = f.trial;
            o.reaction = f.reaction;
            o.fingers = LevelRun::fromFrames(f.frames);
            o.outcome.won = p.won;
            o.outcome.time = p.finished() || f.stood ? p.endTime : now;
            o.outcome.distance = p.distance();
            o.outcome.pathLength = pool_.path().getPathLength();
            // The order of these tests matters: a hit comes before standing still, and running out
            // of time is what remains for a ball that has not won. A win leaves the cause empty.
            if (p.dead) o.outcome.cause = p.killer ? "hit '" + p.killer->sceneObject().name() + "'" : "hit an obstacle";
            else if (f.stood) o.outcome.cause = "stood still with no more cues";
            else if (!p.won) o.outcome.cause = "ran out of time";
            out.push_back(std::move(o));
        }
        return out;
    }

private:
    bool seen(const Follower& f, const Probe& p) const {
        const Cue& c = f.plan->cues[f.next];
        const int k = f.targets[f.next];
        switch (c.kind) {
        case Cue::Kind::Now:
            return true;
        case Cue::Kind::Short:
            // With the danger at 40 and a value of 1.5, this holds from 38.5 on; a value of -1
            // moves it to 41, past the danger, which must then still be in view. Unlike a turn,
            // which holds for the one frame of its passing, it stays true as the ball rolls on.
            return p.distance() >= sights_[k].place - c.value && sights_.visible(k, p.model.playerBall.position);
        case Cue::Kind::Turn:
            return sights_.crossed(k, c.value) && sights_.visible(k, p.model.playerBall.position);
        }
        return false;
    }

    const LevelRegistries& registries_;
    std::vector<Entry> entries_;
    ProbePool pool_;
    Sights sights_;
    std::vector<Follower> followers_;
    int frame_ = 0;
};

// One ball playing a run, and at every frame where it is and where every danger is in its cycle
// and whether it shows.
class RecordDriver final : public engine::Component {
public:
    // Both vectors are indexed as the sights are, in order along the road.
    struct Frame {
        float distance = 0.0f;
        std::vector<double> phase;
        std::vector<bool> visible;
    };
    RecordDriver(const LevelRegistries& registries, const LevelRun& run) : registries_(registries), run_(run) {}

    void start() override {
        pool_.attach(*this, registries_);
        ball_ = pool_.takeAtStart();
        Probe& p = pool_[ball_];
        p.input = std::make_unique<engine::Input>();
        // The run goes through its own script text, so it is fed by the same reader as an input
        // script.
        p.scripted.emplace(engine::ScriptedInput::parse(run_.inputScript(), "run"));
        p.latch.emplace(*p.input);
    }

    void update() override {
        if (frames_.empty()) sights_.gather(world(), pool_.path());
        else sights_.refresh();
        Probe& p = pool_[ball_];
        Frame f;
        f.distance = p.distance();
        for (std::size_t k = 0; k < sights_.all().size(); ++k) {
            f.phase.push_back(sights_[static_cast<int>(k)].phase);
            f.visible.push_back(sights_.visible(static_cast<int>(k), p.model.playerBall.position));
        }
        // Recorded before this frame's input is fed, so entry n shows what could be seen as frame
        // n began, not what its switch brought about.
        frames_.push_back(std::move(f));
        if (p.finished()) return;
        p.scripted->feed(*p.input, engine().time().time());
        p.input->beginFrame();
        p.manager->updatePlayerBallMovement(p.latch->getTouchInput());
    }

    bool finished() const { return pool_[ball_].finished(); }
    bool won() const { return pool_[ball_].won; }
    const std::vector<Frame>& frames() const { return frames_; }
    const Sights& sights() const { return sights_; }

private:
    const LevelRegistries& registries_;
    LevelRun run_;
    ProbePool pool_;
    Sights sights_;
    int ball_ = -1;
    std::vector<Frame> frames_;
};

std::vector<PersonOutcome> playEntries(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                                       const std::string& sceneName, std::vector<PersonDriver::Entry> entries,
                                       float maxSeconds) {
    ProofWorld<PersonDriver> w(registries, contentDir, sceneName, registries, std::move(entries));
    // The run goes on while this returns true, so it ends with the last ball or at maxSeconds,
    // whichever comes first.
    w.run(maxSeconds, [&] { return !w.driver->allFinished(); });
    return w.driver->outcomes(w.now());
}

} // namespace

PersonTrials playPerson(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                        const std::string& sceneName, const Plan& plan, const Person& person,
                        const std::vector<PersonTrial>& trials, float maxSeconds) {
    std::vector<PersonDriver::Entry> entries;
    // The entries hold a pointer to the caller's plan, which is enough because the play ends
    // before this returns.
    for (const PersonTrial& t : trials) entries.push_back({&plan, person, t});
    PersonTrials out;
    out.person = person;
    out.outcomes = playEntries(registries, contentDir, sceneName, std::move(entries), maxSeconds);
    return out;
}

// Plays both kinds of person in one world and splits the results at trials. For level 7 the
// typical seeds start at 7000 and the sloppy ones at 107000, so the two groups draw different
// hands and each replays exactly.
PersonFigures personFigures(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                            const std::string& sceneName, const Plan& plan, int level, float maxSeconds, int trials) {
    std::vector<PersonDriver::Entry> entries;
    for (int k = 0; k < trials; ++k)
        entries.push_back({&plan, Person::typical(), PersonTrial::drawn(static_cast<std::uint32_t>(level), k)});
    for (int k = 0; k < trials; ++k)
        entries.push_back({&plan, Person::sloppy(), PersonTrial::drawn(static_cast<std::uint32_t>(100 + level), k)});
    std::vector<PersonOutcome> all = playEntries(registries, contentDir, sceneName, std::move(entries), maxSeconds);
    PersonFigures f;
    f.person.person = Person::typical();
    f.sloppy.person = Person::sloppy();
    f.person.outcomes.assign(all.begin(), all.begin() + trials);
    f.sloppy.outcomes.assign(all.begin() + trials, all.end());
    return f;
}

// Replays the run, looks at the recording a mean reaction before each switch, and names what was
// in view there as the cue. Throws when the run wins neither delayed nor on time.
Plan planFromRun(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                 const std::string& sceneName, const LevelRun& run) {
    // Played a whole bar's turn late, the first press has a reaction time to be seen in; a level
    // whose beats do not all repeat with the bars may only win on time.
    LevelRun played = run.delayed(180.0 / 80.0);
    auto w = std::make_unique<ProofWorld<RecordDriver>>(registries, contentDir, sceneName, registries, played);
    w->run(150.0f, [&] { return !w->driver->finished(); });
    if (!w->driver->won()) {
        // On falling back, played must change along with the world, because the switch frames read
        // below have to belong to the recording that was kept.
        played = run;
        w = std::make_unique<ProofWorld<RecordDriver>>(registries, contentDir, sceneName, registries, played);
        w->run(150.0f, [&] { return !w->driver->finished(); });
    }
    if (!w->driver->won()) throw std::invalid_argument(sceneName + ": the run does not win");
    // These references point into the world's driver, so they are taken after the last point at
    // which w can be replaced.
    const auto& frames = w->driver->frames();
    const Sights& sights = w->driver->sights();
    const int reaction = static_cast<int>(std::lround(Person::typical().meanReaction() / kFrame));
    Plan plan;
    const std::vector<int> switchFrames = played.frames();
    for (std::size_t k = 0; k < switchFrames.size(); ++k) {
        // A press at frame 10 with a reaction of 18 frames would look at frame -8, so it takes
        // frame 0; a switch after the recording's end looks at its last frame.
        const int seenAt = std::clamp(switchFrames[k] - reaction, 0, static_cast<int>(frames.size()) - 1);
        const auto& f = frames[seenAt];
        // The nearest danger ahead in view; a moving one for a press.
        const bool press = k % 2 == 0;
        int target = -1;
        // For letting go, the first pass accepts moving dangers and the second still ones as well,
        // so a moving danger further on is preferred to a nearer still one. For a press both
        // passes insist on a moving one.
        for (int pass = 0; pass < 2 && target < 0; ++pass)
            for (std::size_t d = 0; d < sights.all().size(); ++d) {
                const auto& danger = sights[static_cast<int>(d)];
                // A danger up to half a unit behind the ball still counts as ahead, which is how a
                // distance cue can come out negative, as "past".
                if (danger.place < f.distance - 0.5f || !f.visible[d]) continue;
                if ((press || pass == 0) && !danger.moving()) continue;
                target = static_cast<int>(d);
                break;
            }
        Cue c;
        if (target < 0) {
            // With no fitting danger in view there is nothing to time the switch by, so the run's
            // own timing is dropped and the switch follows as soon as the cue is watched for.
            c.kind = Cue::Kind::Now;
        } else if (press) {
            c.kind = Cue::Kind::Turn;
            c.target = sights[target].name;
            c.value = std::round(f.phase[static_cast<std::size_t>(target)] * 1000.0) / 1000.0;
            // Rounding can reach the end of the cycle: 0.9997 becomes 1.000, which parse refuses,
            // so it is written as the equal 0.
            if (c.value >= 1.0) c.value = 0.0;
        } else {
            c.kind = Cue::Kind::Short;
            c.target = sights[target].name;
            c.value = std::round((sights[target].place - f.distance) * 100.0) / 100.0;
        }
        plan.cues.push_back(c);
    }
    return plan;
}

// Needs a world just long enough for the first update to gather the sights, so it plays an empty
// run for about two frames. The result has one entry per cue; cues other than turns, and names the
// level does not have, get an empty string.
std::vector<std::string> describeCues(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                                      const std::string& sceneName, const Plan& plan) {
    ProofWorld<RecordDriver> w(registries, contentDir, sceneName, registries, LevelRun{});
    w.run(2.0f * kFrame, [] { return true; });
    const Sights& sights = w.driver->sights();
    std::vector<std::string> out;
    for (const Cue& c : plan.cues) {
        const int k = c.kind == Cue::Kind::Turn ? sights.find(c.target) : -1;
        out.push_back(k >= 0 ? sights.describe(k, c.value) : std::string());
    }
    return out;
}

// Tunes one cue at a time with the others held, and repeats that for the given number of passes.
// Since the present plan is among the candidates of each round, a round cannot end with fewer wins
// on these hands than it began with.
Plan searchPlan(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                const std::string& sceneName, const Plan& start, float maxSeconds, int trials, int passes) {
    // The same trials for every candidate, apart from those the figures are drawn from.
    std::vector<PersonTrial> hands;
    for (int k = 0; k < trials; ++k) hands.push_back(PersonTrial::drawn(7919u, k));
    // Steps to either side: for a turn they reach 0.06 of a cycle in steps of 0.015, for a
    // distance 1.2 units in steps of 0.3.
    constexpr int kSteps[] = {-4, -3, -2, -1, 1, 2, 3, 4};
    Plan best = start;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t k = 0; k < best.cues.size(); ++k) {
            if (best.cues[k].kind == Cue::Kind::Now) continue;
            // The present plan goes first, so that it wins ties below.
            std::vector<Plan> candidates{best};
            for (int s : kSteps) {
                Plan p = best;
                Cue& c = p.cues[k];
                // The cycle has no ends: 0.99 plus two steps is 1.02, which becomes 0.02. The
                // result stays in the range parse accepts.
                if (c.kind == Cue::Kind::Turn) c.value = wrap(std::round((c.value + s * 0.015) * 1000.0) / 1000.0);
                else c.value = std::round((c.value + s * 0.3) * 100.0) / 100.0;
                candidates.push_back(p);
            }
            std::vector<PersonDriver::Entry> entries;
            // The entries point at the elements of candidates, so the vector must not grow or be
            // changed until they have been played.
            for (const Plan& p : candidates)
                for (const PersonTrial& t : hands) entries.push_back({&p, Person::typical(), t});
            const std::vector<PersonOutcome> all =
                playEntries(registries, contentDir, sceneName, std::move(entries), maxSeconds);
            std::size_t chosen = 0;
            int most = -1;
            for (std::size_t c = 0; c < candidates.size(); ++c) {
                int wins = 0;
                // The results lie candidate by candidate: with 100 trials, trial 5 of candidate 2
                // is at 205. This must match the nesting of the loops that filled entries.
                for (int t = 0; t < trials; ++t) wins += all[c * static_cast<std::size_t>(trials) + t].outcome.won;
                // Strictly more wins are needed to replace the present plan, so a tie does not
                // make it drift. Starting from -1 lets the first candidate be chosen even with no
                // wins at all.
                if (wins > most) {
                    most = wins;
                    chosen = c;
                }
            }
            best = candidates[chosen];
        }
    }
    return best;
}

} // namespace content::proof
