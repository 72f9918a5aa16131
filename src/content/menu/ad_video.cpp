#include "content/menu/ad_video.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/data/json_reader.hpp"

#include "content/data/data_files.hpp"
#include "content/enemy_models.hpp"
#include "content/levels/level_table.hpp"
#include "content/levels/level_waves.hpp"
#include "content/menu/menu_kit.hpp"
#include "content/models/ship_models.hpp"
#include "content/models/shot_models.hpp"
#include "content/scene_kit.hpp"
#include "enemies/wave_file.hpp"
#include "menus/character_selection.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"

namespace content {

namespace {

// Far from any scene's own objects, as the hangar's stage is.
constexpr eng::Vec3 kStage{0.0f, -20000.0f, 0.0f};
// The flight camera's view: straight down from this high, 18 units each way along z.
constexpr float kCameraHeight = 23.0f;
constexpr float kHalfField = 18.0f;
constexpr float kShipZ = -12.0f;   // the ships' line, low on the screen
constexpr float kShipSpeed = 9.0f; // units a second the leader steers
constexpr float kBoltSpeed = 40.0f;
constexpr float kShotEvery = 0.28f;
constexpr float kHitRadius = 1.6f;
constexpr float kFireFrom = 4.0f; // the ships hold fire until an enemy is this far down
constexpr float kBurst = 0.45f;   // seconds a downed enemy takes to burst
constexpr float kExcerpt = 14.0f; // seconds of the level's schedule the film shows
// The wingmen's places behind the leader, in a V.
constexpr std::array<eng::Vec3, AdVideoPlayer::kShips> kFormation = {
    {{0, 0, 0}, {-2.6f, 0, -2.2f}, {2.6f, 0, -2.2f}, {-5.2f, 0, -4.4f}, {5.2f, 0, -4.4f}}};
constexpr const char* kKindNames[AdVideoPlayer::kKinds] = {"fighter", "saucer", "mine"};

// Each enemy kind's model (the "kind" of its "model" block), read leniently: the strict
// reading of enemies.json is the level's.
std::map<std::string, int, std::less<>> enemyLooks() {
    std::map<std::string, int, std::less<>> out;
    const std::optional<std::string> text = dataFile("enemies.json");
    if (!text)
        return out;
    const nlohmann::json all = nlohmann::json::parse(*text, nullptr, false);
    if (!all.is_object() || !all.contains("enemies") || !all["enemies"].is_object())
        return out;
    for (const auto& [name, kind] : all["enemies"].items()) {
        const nlohmann::json* model = kind.contains("model") ? &kind["model"] : nullptr;
        const std::string look = model != nullptr && model->is_object() &&
                                         model->contains("kind") && (*model)["kind"].is_string()
                                     ? (*model)["kind"].get<std::string>()
                                     : "";
        for (int k = 0; k < AdVideoPlayer::kKinds; ++k)
            if (look == kKindNames[k])
                out[name] = k;
    }
    return out;
}

// The first seconds of Level01's Normal schedule, from its first enemy on.
std::vector<AdVideoPlayer::Arrival> levelExcerpt() {
    std::vector<AdVideoPlayer::Arrival> out;
    const levels::LevelRow* row = levels::gameLevels().find("Level01");
    if (row == nullptr || row->spawnPoints.empty())
        return out;
    // The enemies the film can show are those of a known model; the level's own faults are
    // the level's to report.
    const auto looks = enemyLooks();
    eng::data::Problems quiet;
    const level::WaveSource waves = level::readLevelWaves(
        *row, [&looks](std::string_view name) { return looks.contains(name); }, quiet);
    if (!waves.waves)
        return out;
    const WaveList list = readWaveFile(waves.waves->text, waves.waves->name).list;
    float first = -1.0f;
    for (const Wave& w : list.wave) {
        const auto look = looks.find(w.enemyToSpawn);
        if (!w.isNormalEnemy || w.isBoss || look == looks.end())
            continue;
        if (first < 0.0f)
            first = w.timeOfSpawn;
        if (w.timeOfSpawn - first > kExcerpt)
            break;
        const auto at = static_cast<std::size_t>(
            std::clamp(w.spawnPointIndex, 0, static_cast<int>(row->spawnPoints.size()) - 1));
        const eng::Vec3 p = row->spawnPoints[at];
        out.push_back({w.timeOfSpawn - first + 0.6f, {p.x, 0.0f, p.z}, look->second});
    }
    return out;
}

eng::GameObject& model(eng::World& world, const std::string& name, eng::GameObject& parent,
                       std::shared_ptr<eng::Mesh> mesh, eng::Material material) {
    eng::GameObject& o = kit::object(world, name, &parent);
    o.addComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

void place(const eng::Ref<eng::GameObject>& object, eng::Vec3 stage, eng::Vec3 at, bool shown) {
    if (eng::GameObject* o = object.get()) {
        if (o->activeSelf() != shown)
            o->setActive(shown);
        o->transform().setPosition(stage + at);
    }
}

} // namespace

void AdVideoPlayer::start() {
    if (service != nullptr)
        service->notifyStarted(placement);
    for (std::size_t i = 0; i < kShips; ++i)
        shipAt[i] = kFormation[i] + eng::Vec3{0, 0, kShipZ};
    update();
}

void AdVideoPlayer::burst(Enemy& e, float k) {
    const bool over = k >= 1.0f;
    if (over)
        e.downAt = -1.0f;
    for (const auto& m : e.models) {
        eng::GameObject* o = m.get();
        if (o == nullptr || !o->activeSelf())
            continue;
        // Flashing hot, it swells, spins and is gone: on the film's clock, as game time may
        // stand still under it.
        if (auto* look = o->getComponentInChildren<eng::MeshRenderer>())
            look->material.emissionColor =
                over ? eng::Color::black()
                     : eng::Color{1.0f - 0.5f * k, 0.55f * (1.0f - k), 0.15f * (1.0f - k), 1.0f};
        o->transform().localScale = eng::Vec3::one() * (over ? 1.0f : (1.0f + k) * (1.0f - k));
        o->transform().localRotation = eng::Quat::euler(0, 180 + (over ? 0.0f : 540.0f * k), 0);
        if (over)
            o->setActive(false);
    }
}

void AdVideoPlayer::fly(float dt) {
    const float t = static_cast<float>(elapsed_);
    // The level's enemies come on its schedule, each into a free place of the pool.
    while (next_ < schedule.size() && schedule[next_].at <= t) {
        for (Enemy& e : enemies)
            if (!e.alive && e.downAt < 0.0f) {
                e.alive = true;
                e.position = schedule[next_].from;
                e.since = t;
                for (int k = 0; k < kKinds; ++k)
                    place(e.models[static_cast<std::size_t>(k)], stage, e.position,
                          k == schedule[next_].model);
                break;
            }
        ++next_;
    }
    // The leader steers under the nearest enemy still coming, the others keep their places.
    const Enemy* target = nullptr;
    for (const Enemy& e : enemies)
        if (e.alive && e.position.z > kShipZ + 2.0f &&
            (target == nullptr || e.position.z < target->position.z))
            target = &e;
    const float goal = target != nullptr ? target->position.x : 3.0f * std::sin(t * 0.7f);
    const float step = std::clamp(goal - shipAt[0].x, -kShipSpeed * dt, kShipSpeed * dt);
    for (std::size_t i = 0; i < kShips; ++i) {
        const eng::Vec3 wanted = shipAt[0] + eng::Vec3{step, 0, 0} + kFormation[i];
        shipAt[i] = i == 0 ? wanted : shipAt[i] + (wanted - shipAt[i]) * std::min(1.0f, 4.0f * dt);
        shipAt[i].z = kShipZ + kFormation[i].z + 0.3f * std::sin(t * 2.0f + static_cast<float>(i));
        place(ships[i], stage, shipAt[i], true);
    }
    // The leader and the first two wingmen fire by turns at an enemy well into the screen.
    if (t >= nextShot_ && target != nullptr && target->position.z < kFireFrom) {
        nextShot_ = t + kShotEvery;
        const std::size_t from = static_cast<std::size_t>(t / kShotEvery) % 3;
        for (std::size_t b = 0; b < kBolts; ++b)
            if (!boltFlying[b]) {
                boltFlying[b] = true;
                boltAt[b] = shipAt[from] + eng::Vec3{0, 0, 1.2f};
                break;
            }
    }
    for (std::size_t b = 0; b < kBolts; ++b) {
        if (!boltFlying[b])
            continue;
        boltAt[b].z += kBoltSpeed * dt;
        for (Enemy& e : enemies) {
            if (!e.alive || std::abs(e.position.x - boltAt[b].x) > kHitRadius ||
                std::abs(e.position.z - boltAt[b].z) > kHitRadius)
                continue;
            e.alive = false;
            e.downAt = t;
            boltFlying[b] = false;
            ++downed_;
            burst(e, 0.0f);
            break;
        }
        if (boltAt[b].z > kHalfField + 2.0f)
            boltFlying[b] = false;
        place(bolts[b], stage, boltAt[b], boltFlying[b]);
    }
    // Down the screen, swaying a little, and gone past its foot.
    for (Enemy& e : enemies) {
        if (e.downAt >= 0.0f)
            burst(e, (t - e.downAt) / kBurst);
        if (!e.alive)
            continue;
        e.position.z -= 4.0f * dt;
        e.position.x += 0.8f * std::cos((t - e.since) * 1.7f) * dt;
        if (e.position.z < -kHalfField - 3.0f)
            e.alive = false;
        for (int k = 0; k < kKinds; ++k)
            if (eng::GameObject* o = e.models[static_cast<std::size_t>(k)].get())
                if (o->activeSelf())
                    place(e.models[static_cast<std::size_t>(k)], stage, e.position, e.alive);
    }
}

void AdVideoPlayer::update() {
    if (ended_)
        return;
    const double dt = world().time().unscaledDeltaTime;
    elapsed_ += dt;
    fly(static_cast<float>(dt));
    const int left = static_cast<int>(std::ceil(kLength - elapsed_));
    if (left != shownSeconds_) {
        shownSeconds_ = left;
        if (eng::Text* text = countdown.get())
            text->text = std::to_string(left > 0 ? left : 0);
    }
    if (eng::Button* button = skip.get())
        if (!button->gameObject().activeSelf() && elapsed_ >= kSkipAfter)
            button->gameObject().setActive(true);
    if (elapsed_ >= kLength)
        end(eng::ShowResult::Finished);
}

void AdVideoPlayer::Skip() {
    if (elapsed_ >= kSkipAfter)
        end(eng::ShowResult::Skipped);
}

void AdVideoPlayer::end(eng::ShowResult result) {
    if (ended_)
        return;
    ended_ = true;
    world().destroy(gameObject());
    if (service != nullptr)
        service->notifyFinished(placement, result);
}

void AdVideoPlayer::onDestroy() {
    // Taken away before its end (a scene change): the video did not play out.
    if (!ended_) {
        ended_ = true;
        if (service != nullptr)
            service->notifyFinished(placement, eng::ShowResult::Failed);
    }
}

namespace {

// The film's stage: its camera, the five ships, the enemies' and the bolts' pools.
void buildStage(eng::World& world, eng::GameObject& screen, AdVideoPlayer& player) {
    player.stage = kStage;
    eng::GameObject& stage = kit::object(world, "TrailerStage", &screen);
    eng::GameObject& eye =
        kit::object(world, "TrailerCamera", &stage, kStage + eng::Vec3{0, kCameraHeight, 0});
    eye.transform().localRotation = eng::Quat::euler(90, 0, 0);
    auto& camera = eye.addComponent<eng::Camera>();
    camera.fieldOfView = 2.0f * std::atan(kHalfField / kCameraHeight) * 180.0f / 3.14159265f;
    camera.clearFlags = eng::Camera::Clear::Sky;
    camera.depth = 50.0f; // over the scene it plays in
    eye.addComponent<CameraOverRect>().area = {0, 0, menu::kScreenWidth, menu::kScreenHeight};

    // The chosen ship leads.
    const int chosen =
        std::clamp(keys::readInt(world.store(), keys::character), 0, ships::shipCount - 1);
    for (int i = 0; i < AdVideoPlayer::kShips; ++i) {
        const int ship = (chosen + i) % ships::shipCount;
        const models::ShipStyle style = models::shipStyle(ship);
        player.ships[static_cast<std::size_t>(i)] =
            model(world, "TrailerShip" + std::to_string(i), stage,
                  std::make_shared<eng::Mesh>(models::ship(style)), models::shipMaterial(style));
    }
    std::array<std::shared_ptr<eng::Mesh>, AdVideoPlayer::kKinds> looks;
    for (int k = 0; k < AdVideoPlayer::kKinds; ++k)
        looks[static_cast<std::size_t>(k)] = enemyModel(kKindNames[k]);
    for (int i = 0; i < AdVideoPlayer::kEnemies; ++i) {
        eng::GameObject& slot = kit::object(world, "TrailerEnemy" + std::to_string(i), &stage);
        for (int k = 0; k < AdVideoPlayer::kKinds; ++k) {
            eng::GameObject& o = kit::object(world, kKindNames[k], &slot);
            addEnemyModel(world, o, looks[static_cast<std::size_t>(k)]);
            o.transform().localRotation = eng::Quat::euler(0, 180, 0); // towards the ships
            o.setActive(false);
            player.enemies[static_cast<std::size_t>(i)].models[static_cast<std::size_t>(k)] = o;
        }
    }
    auto bolt = std::make_shared<eng::Mesh>(models::bolt(1.4f, 0.18f));
    eng::Material glow;
    glow.color = {0.5f, 0.9f, 1.0f, 1.0f};
    glow.emissionColor = {0.4f, 0.85f, 1.0f, 1.0f};
    for (int b = 0; b < AdVideoPlayer::kBolts; ++b) {
        eng::GameObject& o = model(world, "TrailerBolt" + std::to_string(b), stage, bolt, glow);
        o.setActive(false);
        player.bolts[static_cast<std::size_t>(b)] = o;
    }
    player.schedule = levelExcerpt();
}

} // namespace

AdVideoPlayer& playAdVideo(eng::World& world, eng::AdService& service,
                           const std::string& placement) {
    eng::World::BuildScope scope(world);
    menu::Layer screen = menu::screen(world, "AdVideo");
    auto& player = screen.object().addComponent<AdVideoPlayer>();
    player.service = &service;
    player.placement = placement;
    // Takes every touch, as a film does; the stage's camera draws the picture under it.
    eng::Image& cover =
        screen.image("Cover", {-2000, -2000, menu::kScreenWidth + 4000, menu::kScreenHeight + 4000},
                     eng::Color::clear(), "");
    cover.raycastTarget = true;
    cover.hidesBelow = true; // the scene's interface waits behind the film
    buildStage(world, screen.object(), player);
    const float top = menu::kScreenHeight - menu::kTopMargin;
    eng::Text& title = screen.text("AdTitle", {60, top - 120, 960, 100}, "video.title", 64);
    title.color = {1.0f, 0.8f, 0.35f, 1.0f};
    screen.text("AdLine", {60, top - 220, 960, 80}, "video.line", 40);
    eng::Text& count = screen.plain("AdCountdown", {860, top - 360, 160, 120}, "15", 80);
    player.countdown = count;
    eng::Button& skip =
        screen.button("AdSkip", {700, menu::kBottomMargin + 40, 320, menu::kControlHeight},
                      "video.skip", player, &AdVideoPlayer::Skip);
    skip.gameObject().setActive(false);
    player.skip = skip;
    return player;
}

void InGameVideoProvider::initialize(eng::World&, eng::AdService& service, const std::string&,
                                     bool) {
    service.notifyReady("rewardedVideo");
}

bool InGameVideoProvider::isReady(const std::string&) const {
    const AdVideoPlayer* p = playing_.get();
    return p == nullptr || p->ended();
}

void InGameVideoProvider::show(eng::World& world, eng::AdService& service,
                               const std::string& placement) {
    if (!isReady(placement)) {
        service.notifyError("a video is already playing");
        return;
    }
    playing_ = playAdVideo(world, service, placement);
}

} // namespace content

namespace content {
void ensureAdProvider(eng::World& world) {
    eng::AdService& service = eng::ads(world);
    if (service.provider() == nullptr)
        service.setProvider(std::make_unique<InGameVideoProvider>());
}
} // namespace content
