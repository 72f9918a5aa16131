/*
 * Turns a JSON song table into the menu's jukebox: song buttons, a playlist component and a
 * visualiser. readSongs starts from a full set of defaults and overwrites what the JSON supplies,
 * so the table has kSongCount entries whatever the input holds. gameSongs caches that table on
 * first use, and buildJukeboxSection copies it into PlaylistManager's lists, which share one
 * order, the song number. buildVisualiser then hangs bars, light, ring and glow under the panel,
 * with one AudioVisual pointed at the music object.
 */
#include "content/menu/jukebox_section.hpp"

#include <memory>
#include <optional>

#include "audio/audio_visual.hpp"
#include "audio/playlist_manager.hpp"
#include "content/audio_assets.hpp"
#include "content/data/data_files.hpp"
#include "content/menu/menu_sections.hpp"
#include "interface/menu_widgets.hpp"
#include "interface/surface_effects.hpp"
#include "platform/core/log.hpp"
#include "platform/data/json_reader.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/mesh_shapes.hpp"
#include "platform/store/preference_store.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

namespace content::menu {
namespace {

// "Level" + chapter digit + level number: the form every unlock flag has.
bool isLevelName(std::string_view name) {
    // Seven characters is the shortest form, five for the word and two digits, so name[6] below is
    // in range.
    if (name.size() < 7 || !name.starts_with("Level"))
        return false;
    for (char c : name.substr(5))
        if (c < '0' || c > '9')
            return false;
    // The level number may not start with zero: "Level12" and "Level110" pass, "Level10" and
    // "Level105" do not.
    return name[6] != '0';
}

// Gives every slot its numbered file, "Song0.ogg" to "Song9.ogg", and leaves title and unlockedBy
// empty. The vector gets its full size here, and the code below indexes it by song number.
std::vector<Song> defaultSongs() {
    std::vector<Song> songs(kSongCount);
    for (std::size_t i = 0; i < kSongCount; ++i)
        songs[i].file = "Song" + std::to_string(i) + ".ogg";
    return songs;
}

// Both languages are stored even when one is missing: the problem is reported, and the title that
// was given stays beside an empty one.
void readTitle(eng::data::Value value, Words& title) {
    std::optional<eng::data::Object> pair = value.object();
    if (!pair)
        return; // reported by object() when of another kind
    title.english = (*pair)["en"].text("");
    title.french = (*pair)["fr"].text("");
    if (title.english.empty() || title.french.empty())
        pair->problem("needs both an \"en\" and an \"fr\" title");
}

// Hands back both languages together; the caller picks one. The result refers into the vector, so
// the vector must outlive it.
const Words& inLanguage(const std::vector<Song>& songs, std::size_t i) {
    return songs[i].title;
}

// Bars, lines, a light and a ring of cubes, in the menu camera's world (reference pixels),
// under the jukebox panel so that they show and hide with it.
// Returns the left half's first bar.
eng::GameObject& buildVisualiser(Layer& panel, eng::Camera& camera, eng::GameObject& musicObject) {
    eng::World& world = panel.world();
    const eng::ScreenRect area = panelArea();
    eng::GameObject& root = kit::object(world, "AudioVisualiser", &panel.object());
    auto& analysis = root.addComponent<AudioVisual>();
    analysis.aController = musicObject;

    auto bar = std::make_shared<eng::Mesh>(eng::shapes::box({1, 1, 1}));
    for (eng::Vec3& v : bar->vertices)
        v.y += 0.5f; // the bar stands on its base and grows from there
    // The vertices were moved by hand, so the bounds would still describe the mesh before the
    // shift.
    bar->recalculateBounds();
    // Called with 0 for a half's first bar up to 1 for its eighth. Over that range the colour's
    // red goes from 0.1 to 0.2 and its blue from 0.6 to 0.4, while the emission's green rises from
    // 0.25 to 0.45.
    auto barMaterial = [](float hue) {
        eng::Material m;
        m.color = {0.1f + 0.1f * hue, 0.35f, 0.6f - 0.2f * hue, 0.6f};
        m.emissionColor = {0.05f, 0.25f + 0.2f * hue, 0.45f, 1.0f};
        m.edgeColor = {0.5f, 0.9f, 1.0f, 1.0f};
        m.blend = eng::BlendMode::Additive;
        return m;
    };

    // The two halves: eight bars each, stacked up the screen and growing inward from its edge.
    const float barSpacing = 80.0f, firstBar = area.y + 160.0f;
    // Turns the line's local z to point up the screen, which is why the bars below are spaced
    // along z.
    const eng::Quat lineTurn = eng::Quat::angleAxis(-90.0f, eng::Vec3::right());
    eng::GameObject* barToReport = nullptr;
    // Builds one half and returns its root, which belongs to the world and so outlives this call.
    // The flag "right" only flips the bars' direction; the half's place comes from x.
    auto half = [&](const char* name, const char* lineName, float x, bool right) {
        eng::GameObject& side = kit::object(world, name, &root, {x, firstBar, 300.0f});
        eng::GameObject& lineObject = kit::object(world, lineName, &side);
        lineObject.transform().setRotation(lineTurn);
        auto& line = lineObject.addComponent<eng::LineRenderer>();
        line.useWorldSpace = false;
        line.startWidth = line.endWidth = 10.0f;
        line.startColor = line.endColor = {0.6f, 0.9f, 1.0f, 0.8f};
        auto& lines = lineObject.addComponent<AudioLineRenderer>();
        lines.line = line;
        for (int b = 0; b < AudioVisual::kBands; ++b) {
            eng::GameObject& o = kit::object(world, std::string(name) + "Bar" + std::to_string(b),
                                             &lineObject, {0.0f, 0.0f, b * barSpacing});
            // The bar's height runs along the line's x: inward from the left edge, and from
            // the right edge the other way, as the line's points are mirrored.
            o.transform().localRotation =
                eng::Quat::angleAxis(right ? 90.0f : -90.0f, eng::Vec3::forward());
            // With bars 46 thick and 80 apart, 34 stays free between neighbours.
            o.transform().localScale = {10.0f, 20.0f, 46.0f}; // depth, height, thickness
            o.addComponent<eng::MeshRenderer>(bar, barMaterial(b / 7.0f));
            auto& cube = o.addComponent<ParamCube>();
            cube.band = b;
            // The same 20 as the height in localScale above; change the two together.
            cube.startScale = 20.0f;
            cube.scaleMultiplier = 260.0f;
            cube.useBuffer = true;
            // Filled in band order, so an index in EQObj is also the band of the cube there.
            lines.EQObj.emplace_back(o);
            // Set once, by the first bar of the first call, so the order of the two calls below
            // decides which half is reported.
            if (barToReport == nullptr)
                barToReport = &o;
        }
        return &side;
    };
    // The left half must be built first: its bar 0 is the one the function returns.
    eng::GameObject* left = half("AudioVisualLeft", "LineRendererL", 0.0f, false);
    eng::GameObject* right = half("AudioVisualRight", "LineRendererR", kScreenWidth, true);

    // The light over the ring breathes with the bass.
    const eng::Vec3 centre{area.centre().x, area.y + 400.0f, 400.0f};
    // A smaller z is nearer the viewer: the light sits at 400 - 250 = 150, in front of the ring at
    // 400.
    eng::GameObject& glow = kit::object(world, "AudioLight", &root, centre + eng::Vec3{0, 0, -250});
    auto& light = glow.addComponent<eng::Light>();
    light.type = eng::Light::Type::Point;
    light.color = {0.55f, 0.8f, 1.0f, 1.0f};
    light.range = 900.0f;
    auto& pulse = glow.addComponent<AudioOnLights>();
    pulse.band = 1;
    pulse.minIntensity = 0.4f;
    pulse.maxIntensity = 2.5f;

    // The ring of 512 cubes, tipped towards the viewer.
    eng::GameObject& tilt = kit::object(world, "AudioRing", &root, centre);
    tilt.transform().localRotation = eng::Quat::angleAxis(-68.0f, eng::Vec3::right());
    eng::GameObject& ring = kit::object(world, "AudioVisualInstantiate", &tilt);
    auto& cubes = ring.addComponent<AudioVisualInstantiate>();
    // The cubes are scene objects of their own, drawn together as one mesh.
    cubes.sampleCubePrefab = {"SampleCube", [](eng::World& w) -> eng::GameObject& {
                                  // A bare object without a renderer: the drawing is done by the
                                  // AudioRingMesh below, from the ring component it is given.
                                  return w.createObject("SampleCube");
                              }};
    auto& drawn = ring.addComponent<AudioRingMesh>();
    drawn.ring = cubes;
    // The same shared mesh as the side bars, so a change to its vertices above shows in the ring
    // as well.
    drawn.cube = bar;
    drawn.material.color = {0.3f, 0.6f, 1.0f, 0.9f};
    drawn.material.emissionColor = {0.35f, 0.2f, 0.6f, 1.0f};
    drawn.material.blend = eng::BlendMode::Additive;
    cubes.radius = 230.0f;
    cubes.cubeScale = 5.0f;
    cubes.maxScale = 1200.0f;

    // A glow behind it all, deep blue at the top to violet at the bottom.
    auto sheet = std::make_shared<eng::Mesh>(eng::shapes::plane(area.width, area.height, 1, 4));
    // Stood up to face the camera in the mesh itself, so the gradient reads its heights.
    const eng::Quat standUp = eng::Quat::angleAxis(-90.0f, eng::Vec3::right());
    for (eng::Vec3& v : sheet->vertices)
        v = standUp * v;
    // The normals turn with the vertices; left alone, they would still be those of the sheet
    // before it was stood up.
    for (eng::Vec3& n : sheet->normals)
        n = standUp * n;
    sheet->recalculateBounds();
    // At z 800 the sheet lies behind the ring at 400 and the halves at 300.
    eng::GameObject& glowSheet =
        kit::object(world, "JukeboxGlow", &root, {area.centre().x, area.centre().y, 800.0f});
    eng::Material sheetLook;
    sheetLook.blend = eng::BlendMode::Alpha;
    sheetLook.color = {1.0f, 1.0f, 1.0f, 0.6f};
    sheetLook.emissionColor = {0.1f, 0.1f, 0.2f, 1.0f};
    glowSheet.addComponent<eng::MeshRenderer>(sheet, sheetLook);
    auto& gradient = glowSheet.addComponent<Gradient>();
    gradient.GradientType = Gradient::Type::Vertical;
    gradient.StartColor = {0.1f, 0.2f, 0.6f, 1.0f};
    gradient.EndColor = {0.5f, 0.12f, 0.6f, 1.0f};

    // The halves go to the edges of the view, whatever the screen's shape.
    auto& placing = root.addComponent<AudioScreenPosition>();
    // The x values passed to half() are starting places; this component gets both roots and the
    // camera to set them against the view.
    placing.mCamera = camera;
    placing.aVLeft = *left;
    placing.aVRight = *right;
    placing.margin = 10.0f;
    // Non-null because half() has run with at least one band; with kBands at zero no bar would
    // have been recorded.
    return *barToReport;
}

} // namespace

// Works field by field over the defaults, so one bad entry costs only its own data. With a list of
// three songs, 0 to 2 are read and 3 to 9 keep their numbered files and an empty unlockedBy.
std::vector<Song> readSongs(std::string_view text, std::string label,
                            eng::data::Problems& problems) {
    std::vector<Song> songs = defaultSongs();
    eng::data::Document doc(text, std::move(label), problems);
    eng::data::Object root = doc.root();
    eng::data::Value list = root["songs"];
    if (!list.isList()) {
        root.problem("has no \"songs\" list: the jukebox keeps song 0 alone");
        return songs;
    }
    // The loop below writes songs[i] for each item, so it relies on items() returning no more than
    // kSongCount values.
    const std::vector<eng::data::Value> items = list.items(kSongCount);
    if (items.size() < kSongCount)
        list.problem("has " + std::to_string(items.size()) + " songs of " +
                     std::to_string(kSongCount) + "; the missing ones stay locked");
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::optional<eng::data::Object> entry = items[i].object();
        if (!entry)
            continue;
        Song& s = songs[i];
        // The slot's present value is the fallback, so an entry without a file keeps "SongN.ogg".
        s.file = (*entry)["file"].text(s.file);
        readTitle((*entry)["title"], s.title);
        eng::data::Value key = (*entry)["unlockedBy"];
        // Tells a real string from a value of another kind. text() has already reported the
        // latter, so it matches no branch below and is not reported twice. An empty string counts
        // as text and is then refused by isLevelName.
        const bool isText = key.raw() != nullptr && key.raw()->is_string();
        const std::string level = key.text(""); // reports a value of another kind
        if (i == 0) {
            // unlockedBy is left empty for song 0 even if the file names a level; the entry's
            // other fields still count.
            if (!level.empty())
                key.problem("is ignored: the first song is always open");
        } else if (!key.present()) {
            entry->problem("has no \"unlockedBy\"; the song stays locked");
        } else if (isText && !isLevelName(level)) {
            key.problem("\"" + level + "\" is not a level name (\"Level\", chapter, number); " +
                        "the song stays locked");
        } else if (isText) {
            s.unlockedBy = level;
        }
    }
    return songs;
}

std::vector<Song> readSongs(eng::data::Problems& problems) {
    // Reports made while fetching the text go into the same list as the parsing problems, so the
    // caller logs them together.
    const std::optional<std::string> text = dataFileOrBuiltIn(kSongsFile, problems.lines);
    if (!text) {
        problems.lines.push_back(dataFileLabel(kSongsFile) + " " + dataFileFault(kSongsFile) +
                                 ": the jukebox keeps song 0 alone");
        return defaultSongs();
    }
    return readSongs(*text, dataFileLabel(kSongsFile), problems);
}

const std::vector<Song>& gameSongs() {
    // The lambda runs on the first call only, so later changes to the file need a restart to show.
    // The reference stays valid until the program ends.
    static const std::vector<Song> songs = [] {
        eng::data::Problems problems;
        std::vector<Song> read = readSongs(problems);
        eng::data::warnOnePerCause(problems.lines);
        return read;
    }();
    return songs;
}

std::string songLocation(std::string_view file) {
#ifdef __EMSCRIPTEN__
    return "songs/" + std::string(file);
#else
    return audioFolder() + "/" + std::string(file);
#endif
}

eng::GameObject& buildJukeboxSection(Layer& canvas, Layer panel, eng::Camera& camera,
                                     eng::GameObject& music) {
    buildTitledSection(panel, "menu.jukebox");
    // A lighter backdrop here: the visualiser shows through.
    if (eng::Image* backdrop = panel.backdrop())
        backdrop->color.a = 0.35f;

    const std::vector<Song>& songs = gameSongs();
    // The language is read once, while building: 1 picks English and any other value French. The
    // titles are handed over as plain strings of that language.
    const bool english = keys::readInt(panel.world().store(), keys::language) == 1;
    auto& playlist = canvas.group("Jukebox").object().addComponent<PlaylistManager>();
    for (std::size_t i = 0; i < songs.size(); ++i) {
        // unlockKeys, titles, lockMarks and buttons are parallel lists: index i means song i in
        // each, and it is also the number passed to Play. Add to all of them in the same order.
        playlist.unlockKeys.push_back(songs[i].unlockedBy);
        const Words& t = inLanguage(songs, i);
        playlist.titles.push_back(english ? t.english : t.french);
    }
    playlist.loadingText = phrase(panel.world(), "jukebox.loading")
                               .shown(keys::readInt(panel.world().store(), keys::language));

    const eng::ScreenRect c = sectionContent();
    // Two rows and the gap between them, hung from the top of the content area, since y grows
    // upward.
    const eng::ScreenRect grid{c.x, c.top() - (2 * kControlHeight + kGap), c.width,
                               2 * kControlHeight + kGap};
    for (int i = 0; i < static_cast<int>(kSongCount); ++i) {
        eng::Button& b = kit::button(panel.world(), "Song" + std::to_string(i), &panel.object(),
                                     cell(grid, i, 5, 2), std::to_string(i + 1));
        bindClick(b, playlist, &PlaylistManager::Play, i);
        // A locked song says which level opens it.
        const std::string position =
            keys::levelPosition(songs[static_cast<std::size_t>(i)].unlockedBy);
        // Added beside the Play binding, so a press reaches both; this one stays silent when
        // playlist[i] is set. The position is captured by value because it is a local of this loop
        // pass, and the Ref is checked in case the manager is gone by the time of the click.
        b.onClick.addListener([ref = eng::Ref<PlaylistManager>(playlist), i, position] {
            const PlaylistManager* p = ref.get();
            if (p == nullptr || p->playlist[static_cast<std::size_t>(i)])
                return;
            LockNotice::tell(p->world(), position.empty()
                                             ? phrase(p->world(), "lock.songShut")
                                             : phrase(p->world(), "lock.song").with(position));
        });
        // For a button 100 high the padlock is 36 high and 28.8 wide, starts 50 in from the right
        // edge and leaves 32 above and below.
        const float lock = b.rect.height * 0.36f;
        playlist.lockMarks.emplace_back(
            kit::lockPicture(panel.world(), "Lock", &b.gameObject(),
                             {b.rect.right() - lock - 14, b.rect.y + (b.rect.height - lock) * 0.5f,
                              lock * 0.8f, lock})
                .gameObject());
        playlist.buttons.emplace_back(b);
    }
    // Starts 110 below the grid and is 80 high, which leaves a gap of 30. It begins empty and
    // untranslated, and is handed to the playlist.
    eng::Text& playing = panel.plain("NowPlaying", {c.x, grid.y - 110.0f, c.width, 80.0f}, "", 44);
    playing.color = {1.0f, 0.8f, 0.45f, 1.0f};
    playlist.nowPlaying = playing;

    return buildVisualiser(panel, camera, music);
}

} // namespace content::menu
