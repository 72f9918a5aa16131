#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/levels/level_kit.hpp"
#include "content/levels/level_table.hpp"
#include "content/player_kit.hpp"
#include "desktop/display_test.hpp"
#include "enemies/path_editor.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::Vec3;

// The first level's paths, meeting points and spawn points as the level designer sees them,
// drawn by the game's renderer on a private X display. The picture is kept in
// $RUVU_SCREENSHOT_DIR when it is set.
using DesktopPaths = desktop::DisplayTest;

TEST_F(DesktopPaths, TheLevelPathsAreDrawnInTheirColoursOverTheField) {
    showcase("DesktopShowcasePaths", "RUVU_PATHS_DIR", dir.string());
    desktop::keepAll(dir);
}

eng::LineRenderer& line(eng::World& world, std::vector<Vec3> points, Color color, float width,
                        bool loop = false) {
    auto& l = world.createObject("PathDrawing").addComponent<eng::LineRenderer>();
    l.points = std::move(points);
    l.loop = loop;
    l.startWidth = l.endWidth = width;
    l.startColor = l.endColor = color;
    return l;
}

// Each path as its editor draws it: the line through the waypoints and the wire spheres.
void drawPaths(eng::World& world) {
    const Color palette[] = {
        {0.2f, 0.9f, 1.0f, 1}, {1.0f, 0.3f, 0.9f, 1}, {1.0f, 0.9f, 0.2f, 1}, {0.3f, 1.0f, 0.4f, 1}};
    std::size_t n = 0;
    for (PathEditor* path : world.findObjectsOfType<PathEditor>()) {
        path->rayColor = palette[n++ % std::size(palette)];
        const PathEditor::Drawing d = path->drawing();
        line(world, d.line, d.color, 0.12f);
        for (const std::vector<Vec3>& c : d.circles)
            line(world, c, d.color, 0.05f, true);
    }
}

// Where the diagonal flyers go: from each spawn point to its meeting point, left and right.
void drawDiagonals(eng::World& world, const content::levels::LevelRow& row) {
    for (std::size_t i = 0; i < row.spawnPoints.size(); ++i) {
        const Vec3 s = row.spawnPoints[i];
        const float offset = 2.0f * static_cast<float>(i);
        line(world, {s, row.destinationL + Vec3{offset, 0, 0}}, {1.0f, 0.45f, 0.1f, 0.5f}, 0.05f);
        line(world, {s, row.destinationR - Vec3{offset, 0, 0}}, {0.3f, 0.5f, 1.0f, 0.5f}, 0.05f);
    }
}

// The escape boundary's outline at the flight height.
void drawBoundary(eng::World& world, const content::levels::LevelRow& row) {
    const Vec3 c = row.escapeBoundary.center, h = row.escapeBoundary.size * 0.5f;
    line(world,
         {c + Vec3{-h.x, 0, -h.z}, c + Vec3{h.x, 0, -h.z}, c + Vec3{h.x, 0, h.z},
          c + Vec3{-h.x, 0, h.z}},
         {0.6f, 0.6f, 0.6f, 1}, 0.08f, true);
}

// Run inside the display of the test above, which reads its result.
TEST(DesktopShowcasePaths, Level01) {
    const char* out = std::getenv("RUVU_PATHS_DIR");
    if (out == nullptr)
        GTEST_SKIP() << "runs inside DesktopPaths.TheLevelPathsAreDrawnInTheirColoursOverTheField";
    const content::levels::LevelRow* row = content::levels::gameLevels().find("Level01");
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->paths.empty());

    desktop::Window window;
    eng::World& world = window.world;
    std::string why;
    ASSERT_TRUE(window.open(why)) << why;
    eng::Camera* camera = nullptr;
    {
        eng::World::BuildScope scope(world);
        camera = content::buildFlightCamera(world).getComponent<eng::Camera>();
        content::level::buildWaypoints(world, *row);
        drawPaths(world);
        drawDiagonals(world, *row);
        drawBoundary(world, *row);
    }
    window.frames(3);
    const desktop::Picture pic = window.shoot(fs::path(out) / "level01_paths.png");
    ASSERT_FALSE(pic.empty());

    // Halfway along each path's segments the line shows in its colour; just off it, the sky.
    for (PathEditor* path : world.findObjectsOfType<PathEditor>()) {
        const PathEditor::Drawing d = path->drawing();
        int lit = 0, segments = 0;
        for (std::size_t i = 1; i < d.line.size(); ++i) {
            const Vec3 s = camera->worldToScreenPoint((d.line[i - 1] + d.line[i]) * 0.5f);
            const int x = static_cast<int>(s.x), y = pic.height - 1 - static_cast<int>(s.y);
            if (x < 0 || y < 0 || x >= pic.width || y >= pic.height)
                continue;
            ++segments;
            // Some pixel near the point, as the line is a few pixels wide and others cross it
            // (where light adds up to white), leads with the path's strongest colour channel
            // and trails with its weakest.
            const float want[] = {path->rayColor.r, path->rayColor.g, path->rayColor.b};
            bool matches = false;
            for (int v = std::max(0, y - 2); v <= std::min(pic.height - 1, y + 2); ++v)
                for (int u = std::max(0, x - 2); u <= std::min(pic.width - 1, x + 2); ++u) {
                    const std::size_t p = (static_cast<std::size_t>(v) * pic.width + u) * 4;
                    bool here = pic.luma(u, v) > 80.0f;
                    for (int a = 0; a < 3; ++a)
                        for (int b = 0; b < 3; ++b)
                            if (want[a] > want[b] + 0.4f)
                                here = here && pic.rgba[p + a] > pic.rgba[p + b] + 20;
                    matches = matches || here;
                }
            lit += matches ? 1 : 0;
        }
        EXPECT_GE(segments, 3) << path->gameObject().name();
        EXPECT_EQ(lit, segments) << path->gameObject().name() << ": " << lit << " of " << segments
                                 << " segments show in the path's colour";
    }
    // The middle of the top edge is sky: nothing is drawn there.
    EXPECT_LT(pic.luma(pic.width / 2, pic.height / 40), 60.0f);
}

} // namespace
