/*
 * Turns a table of proportions and colours into a ship. shipStyle() picks the numbers for a
 * character, addShip() builds the parts from them, and ship() wraps that in a finished mesh.
 * enemyBoss() fills in a larger style of its own, runs it through the same addShip() and hangs gun
 * pods on the result, so a change to addShip() alters the boss as well as the player's ships.
 */
#include "content/models/ship_models.hpp"

#include <vector>

#include "content/models/model_parts.hpp"

namespace content::models {

// Starts from ShipStyle's defaults, and each case sets only what differs; changing a default
// therefore changes every ship that leaves that field alone.
ShipStyle shipStyle(int character) {
    ShipStyle s;
    switch (character) {
    case 0: // Hills Shatterer: a broad bomber with stubby wings
        s.length = 1.9f;
        s.bodyWidth = 0.8f;
        s.bodyHeight = 0.45f;
        s.wingSpan = 1.6f;
        s.wingChord = 0.9f;
        s.tipChord = 0.45f;
        s.wingSweep = 0.2f;
        s.twinFins = true;
        s.hull = {0.62f, 0.55f, 0.45f, 1};
        s.wing = {0.45f, 0.35f, 0.25f, 1};
        s.engine = {1.0f, 0.5f, 0.15f, 1};
        break;
    case 1: // Striking Carter: a long lance with sharply swept wings
        s.length = 2.3f;
        s.bodyWidth = 0.42f;
        s.bodyHeight = 0.3f;
        s.wingSpan = 1.5f;
        s.wingChord = 0.9f;
        s.tipChord = 0.15f;
        s.wingSweep = 0.7f;
        s.wingZ = -0.05f;
        s.hull = {0.75f, 0.3f, 0.3f, 1};
        s.wing = {0.5f, 0.15f, 0.2f, 1};
        s.engine = {1.0f, 0.35f, 0.25f, 1};
        break;
    case 3: // Screaming Death: a delta
        s.length = 2.0f;
        s.bodyWidth = 0.5f;
        s.wingSpan = 1.9f;
        s.wingChord = 1.3f;
        s.tipChord = 0.1f;
        s.wingSweep = 1.1f;
        s.wingZ = 0.35f;
        s.finHeight = 0.45f;
        s.hull = {0.5f, 0.4f, 0.7f, 1};
        s.wing = {0.32f, 0.2f, 0.5f, 1};
        s.canopy = {1.0f, 0.6f, 1.0f, 1};
        s.engine = {0.8f, 0.4f, 1.0f, 1};
        break;
    case 4: // Raging Pony: a wide fighter with forward-swept wings
        s.length = 1.8f;
        s.bodyWidth = 0.6f;
        s.wingSpan = 2.0f;
        s.wingChord = 0.6f;
        s.tipChord = 0.35f;
        // A negative sweep puts the tip ahead of the root: the leading edge goes from z = 0 at the
        // hull to 0.25 at the tip.
        s.wingSweep = -0.25f;
        s.wingZ = 0.0f;
        s.twinFins = true;
        s.finHeight = 0.3f;
        s.hull = {0.4f, 0.65f, 0.45f, 1};
        s.wing = {0.22f, 0.42f, 0.3f, 1};
        s.canopy = {0.8f, 1.0f, 0.5f, 1};
        s.engine = {0.4f, 1.0f, 0.5f, 1};
        break;
    // Also takes 2, which has no case of its own, and any number out of range, so a style always
    // comes back.
    default: // Chariot of the Gods: the balanced all-rounder
        s.hull = {0.85f, 0.78f, 0.55f, 1};
        s.wing = {0.55f, 0.5f, 0.35f, 1};
        s.canopy = {0.5f, 0.9f, 1.0f, 1};
        s.engine = {1.0f, 0.8f, 0.3f, 1};
        break;
    }
    return s;
}

// Expects a builder with nothing in it yet, since mirrorX() below would double earlier parts too;
// extra parts go in after the call, as in enemyBoss().
void addShip(eng::shapes::MeshBuilder& b, const ShipStyle& s) {
    const float L = s.length, tail = -L * 0.5f;
    const float halfBody = s.bodyWidth * 0.5f;

    // Right wing (and fin), then their mirror images.
    const float rootLead = s.wingZ, rootTrail = s.wingZ - s.wingChord;
    // The span is measured tip to tip, so 2.0 puts the tip at x = 1.0. The sweep moves the tip
    // back from the root: wingZ -0.05, sweep 0.7 and tip chord 0.15 give a tip from -0.75 to -0.9.
    const float tipX = s.wingSpan * 0.5f;
    const float tipLead = rootLead - s.wingSweep, tipTrail = tipLead - s.tipChord;
    const float t = 0.06f;
    // The root starts at 0.6 of the half body width, inside the hull, so that wing and hull meet
    // without a gap.
    b.extrude({{halfBody * 0.6f, -t, rootLead},
               {tipX, -t * 0.5f, tipLead},
               {tipX, -t * 0.5f, tipTrail},
               {halfBody * 0.6f, -t, rootTrail}},
              {0, 2 * t, 0}, s.wing);
    // Shared by the twin fins and the single one. For a length of 1.9 the tail is at -0.95 and
    // this is -0.798.
    const float finZ = tail + L * 0.08f;
    if (s.twinFins)
        b.extrude({{halfBody * 0.7f, 0, finZ},
                   {halfBody * 0.7f, 0, finZ + L * 0.3f},
                   {halfBody * 0.85f, s.finHeight + s.bodyHeight * 0.3f, finZ + L * 0.02f},
                   {halfBody * 0.85f, s.finHeight + s.bodyHeight * 0.3f, finZ - L * 0.05f}},
                  {0.05f, 0, 0}, s.wing);
    b.mirrorX();

    // Hull, tail to nose.
    b.loft({hullSection(s.bodyWidth * 0.55f, s.bodyHeight * 0.55f, tail),
            hullSection(s.bodyWidth, s.bodyHeight, tail + L * 0.3f),
            hullSection(s.bodyWidth * 0.75f, s.bodyHeight * 0.8f, tail + L * 0.68f, -0.02f),
            {{0, -s.bodyHeight * 0.1f, L * 0.5f}}},
           s.hull);
    b.closePart();

    // Canopy: a faceted teardrop on the ridge.
    const float top = s.bodyHeight * 0.5f;
    const float cz = tail + L * 0.58f;
    // The ring's lowest point, at y = 0, is buried in the hull, while its top rises to 1.45 times
    // the ridge height.
    b.loft({{{0, top * 0.9f, cz - L * 0.2f}},
            {{s.bodyWidth * 0.2f, top * 0.7f, cz},
             {0, top * 1.45f, cz},
             {-s.bodyWidth * 0.2f, top * 0.7f, cz},
             {0, 0, cz}},
            {{0, top * 0.55f, cz + L * 0.16f}}},
           s.canopy);
    b.closePart();

    // A single fin stands on the centre line, so it is added after the mirroring. Its base at 0.6
    // of `top` is just under the ridge, which has risen to about 0.67 of `top` at finZ.
    if (!s.twinFins) {
        const float w = 0.03f;
        b.extrude({{-w, top * 0.6f, finZ},
                   {-w, top * 0.6f, finZ + L * 0.32f},
                   {-w, top + s.finHeight, finZ + L * 0.04f},
                   {-w, top + s.finHeight, finZ - L * 0.06f}},
                  {2 * w, 0, 0}, s.hull);
    }

    // Engine nozzle behind the tail.
    std::vector<eng::Vec3> nozzle =
        hullSection(s.bodyWidth * 0.5f, s.bodyHeight * 0.5f, tail + 0.02f);
    // Starts 0.02 inside the tail and ends 0.10 behind it, so the two overlap.
    b.extrude(nozzle, {0, 0, -0.12f}, s.engine);
}

eng::Mesh ship(const ShipStyle& s) {
    eng::shapes::MeshBuilder b;
    addShip(b, s);
    return b.build();
}

eng::Material shipMaterial(const ShipStyle& style) {
    eng::Material m;
    // The creases take a dimmed engine colour: an engine of (1, 0.5, 0.15) gives (0.45, 0.225,
    // 0.0675).
    m.edgeColor = shade(style.engine, 0.45f);
    // Thin: on a small hull a wider glow would wash out its colours.
    m.edgeWidth = 1.0f;
    return m;
}

eng::Mesh enemyBoss(eng::Color body, eng::Color trim) {
    ShipStyle s;
    s.length = 5.0f;
    s.bodyWidth = 1.8f;
    s.bodyHeight = 1.0f;
    s.wingSpan = 6.5f;
    s.wingChord = 2.6f;
    s.tipChord = 0.9f;
    s.wingSweep = 0.9f;
    s.wingZ = 0.6f;
    s.finHeight = 0.8f;
    s.twinFins = true;
    s.hull = body;
    s.wing = shade(body, 0.75f);
    s.canopy = trim;
    s.engine = trim;
    eng::shapes::MeshBuilder b;
    addShip(b, s);
    // Gun pods under the wings.
    for (float x : {-2.4f, -1.5f, 1.5f, 2.4f}) {
        // Pods on both sides are listed by x because the mirroring is already done. Lowered by
        // 0.2, the widest ring still reaches y = 0.025, into the wing, so the pod looks attached.
        std::vector<std::vector<eng::Vec3>> rings = {hullSection(0.35f, 0.35f, -1.0f, -0.2f),
                                                     hullSection(0.45f, 0.45f, 0.1f, -0.2f),
                                                     {{0, -0.2f, 1.0f}}};
        // hullSection() builds about x = 0, so each ring, the nose point included, is moved out to
        // the pod's place.
        for (auto& ring : rings)
            for (eng::Vec3& p : ring)
                p.x += x;
        b.loft(rings, trim);
        b.closePart();
    }
    return b.build();
}

} // namespace content::models
