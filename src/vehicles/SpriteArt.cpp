/*
 * Draws a textured bike, with or without its rider, by placing flat images on one body transform
 * derived from the two wheel centres. A draw call makes the model current, feeds the pose to the
 * spring state kept for the canvas item, then paints from back to front, fetching images through a
 * cache. Parts share an image space measured from the point between the wheels, so a single matrix
 * carries body, limbs, lamp and smoke. Model, cache, springs and clock live in one static state
 * with no lock, so calls must not overlap between threads.
 */
#include "vehicles/SpriteArt.h"

#include "core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/os/OS.h"
#include "engine/render/Texture.h"
#include "engine/scene/CanvasItem.h"
#include "vehicles/BikeArt.h"
#include "vehicles/VehicleEffects.h"
#include "vehicles/SpriteMotion.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_map>

namespace zk {

namespace {

constexpr std::string_view SHARED_MODEL = "rookie";
constexpr double MIN_DETERMINANT = 0.0001;
constexpr Color FAR_LEGS{0.55, 0.55, 0.6};
constexpr int PUFFS = 16;
// Lives per second: one lasts 1 / 0.42, about 2.4 s, so the 16 evenly spaced puffs leave about
// 0.15 s apart.
constexpr double PUFF_RATE = 0.42;  // puff lives a second
constexpr Color PUFF{0.82, 0.84, 0.9};
constexpr Color LAMP_GLOW{1.0, 0.92, 0.6};
constexpr Color LAMP{1.0, 0.98, 0.8};
constexpr Color LAMP_RING{0.15, 0.12, 0.1};
constexpr std::size_t PRUNE_AT = 64;  // motion states kept before stale ones are dropped
constexpr double STALE = 5.0;         // s without a drawing

struct State {
    // Empty until first asked for or set, which tells "not decided yet" from "off".
    std::optional<bool> enabled;
    bool in_menu = false;
    std::string current_id{SHARED_MODEL};
    std::unordered_map<std::string, std::shared_ptr<const Texture>> images;
    std::unordered_map<std::uint64_t, SpriteMotion> motion;  // by drawing target
    double (*clock)() = nullptr;
};
State& state() {
    static State s;
    return s;
}

// The model's own file wins if it exists and loads; if it fails to load, the shared image takes
// over without a log entry. The error_code overload keeps a failed file check from throwing.
std::shared_ptr<const Texture> load_image(const std::string& id, std::string_view piece) {
    const TextureOptions options{TextureFilter::LINEAR, true};
    const std::string file = std::string(piece) + ".png";
    if (id != SHARED_MODEL) {
        const std::string own = OS::resource_path(std::string(SpriteArt::ART_DIR) + id + "/" + file);
        std::error_code ec;
        if (std::filesystem::exists(own, ec)) {
            if (auto t = Texture::load_png(own, options)) return t;
        }
    }
    std::string error;
    auto shared = Texture::load_png(OS::resource_path(std::string(SpriteArt::ART_DIR) + file), options, &error);
    if (!shared) Log::error(Log::fmt("bike image %s missing: %s", file.c_str(), error.c_str()), "SpriteArt");
    return shared;
}

// Draws an image whose point pivot lands on the origin of xf.
void image(CanvasItem& ci, const std::shared_ptr<const Texture>& tex, const Transform2D& xf, Vec2 pivot,
           const Color& modulate = {}) {
    // A missing image drops its piece and leaves the rest of the bike drawn.
    if (!tex) return;
    ci.draw_push_transform(xf);
    ci.draw_texture(tex, -pivot, modulate);
    ci.draw_pop_transform();
}

Transform2D at(Vec2 p, double rot = 0.0, double scale = 1.0) { return Transform2D::from(rot, p, {scale, scale}); }

// Wheel points are in bike space. Scale comes from the wheelbase, not from the distance between
// the points, so a wheel on its suspension turns the body but never stretches it. A wheelbase of
// 81 over the 405 px span gives 0.2.
Transform2D compose(const Transform2D& cx, Vec2 rb, Vec2 fb, double wheelbase) {
    const double s = wheelbase / SpriteArt::AXLE_SPAN;
    return cx * Transform2D::from((fb - rb).angle(), (rb + fb) * 0.5, {s, s});
}

// Image point p of the body set, turned and scaled about itself, in target space.
Transform2D on_body(const Transform2D& body, Vec2 p, double rot = 0.0, double scale = 1.0) {
    // The body transform has its origin at MID, so image points must be made relative to it first.
    return body * at(p - SpriteArt::MID, rot, scale);
}

void draw_headlamp(CanvasItem& ci, const Transform2D& body, double light_power, double t) {
    const double pulse = 0.85 + 0.15 * std::sin(5.0 * t);
    ci.draw_push_transform(on_body(body, SpriteArt::HEADLAMP));
    for (int i = 0; i < 4; ++i) {
        // Four discs of radius 9, 18, 27 and 36 before the power factor. They overlap, so the glow
        // builds up toward the middle; only the inner three pulse, as the widest has a factor of
        // 0.
        ci.draw_circle({}, (9.0 + 9.0 * i) * (0.6 + 0.4 * light_power),
                       LAMP_GLOW.with_alpha(0.07 + 0.05 * (3 - i) * pulse), true);
    }
    ci.draw_circle({}, 6.5, LAMP, true);
    ci.draw_ring({}, 6.5, LAMP_RING, 2.0, true);
    ci.draw_pop_transform();
}

// A menu bike's idling exhaust: puffs that drift back and up from the outlet and fade.
void draw_puffs(CanvasItem& ci, const Transform2D& body, double t) {
    const std::shared_ptr<const Texture> smoke = VehicleEffects::smoke_texture();
    const Vec2 half = smoke->size() * 0.5;
    for (int k = 0; k < PUFFS; ++k) {
        // Age from 0 to 1, worked out from the time alone, so puffs need no stored state. At t =
        // 0, puff 8 is at 0.5, halfway through its life.
        const double u = frac(PUFF_RATE * t + static_cast<double>(k) / PUFFS);
        const double seed = 2.399 * k;
        const Vec2 p = SpriteArt::EXHAUST + Vec2{-6.0 - 150.0 * u, -3.0 - 48.0 * u * u + 7.0 * u * std::sin(1.9 * t + seed)};
        const double size = (0.22 + 0.9 * u) * (0.8 + 0.4 * frac(seed));
        // Fades in over the first eighth of the life and reaches 0 at the end, which hides the
        // jump back to the outlet when the age wraps.
        const double alpha = 0.55 * std::pow(1.0 - u, 1.5) * std::min(8.0 * u, 1.0);
        ci.draw_push_transform(on_body(body, p, seed + 1.2 * u) * Transform2D::from(0.0, {}, {1.35 * size, size}));
        ci.draw_texture(smoke, -half, PUFF.with_alpha(alpha));
        ci.draw_pop_transform();
    }
}

void prune(State& st, double now) {
    // Stale states go only once the map is this large; those drawn lately stay, so it may grow
    // past the limit.
    if (st.motion.size() < PRUNE_AT) return;
    std::erase_if(st.motion, [now](const auto& kv) { return now - kv.second.t > STALE; });
}

}  // namespace

bool SpriteArt::enabled() {
    State& st = state();
    // A choice made earlier through set_enabled stands, and the command line is then not read
    // here.
    if (!st.enabled) use_command_line();
    return *st.enabled;
}
void SpriteArt::use_command_line() { state().enabled = !OS::has_user_arg("--classic"); }
void SpriteArt::set_enabled(bool on) { state().enabled = on; }
bool SpriteArt::in_menu() { return state().in_menu; }
void SpriteArt::set_in_menu(bool on) { state().in_menu = on; }
const std::string& SpriteArt::current_id() { return state().current_id; }
void SpriteArt::set_current_id(std::string_view id) { state().current_id = std::string(id); }

double SpriteArt::now() {
    // Fixed at the first call, even when a replacement clock is set, so real time counts from that
    // call.
    static const auto start = std::chrono::steady_clock::now();
    if (state().clock != nullptr) return state().clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
void SpriteArt::set_clock(double (*clock)()) { state().clock = clock; }

std::shared_ptr<const Texture> SpriteArt::tex(std::string_view piece) {
    State& st = state();
    std::string key = st.current_id + "/" + std::string(piece);
    auto it = st.images.find(key);
    // A null from a failed load is kept as well, so a missing piece is not read from disk and
    // logged again on later frames.
    if (it != st.images.end()) return it->second;
    auto loaded = load_image(st.current_id, piece);
    st.images.emplace(std::move(key), loaded);
    return loaded;
}

Transform2D SpriteArt::body_transform(const Transform2D& cx, Vec2 rear, Vec2 front, double wheelbase) {
    // Uses the wheel centres as given, without the lag and idle shake that draw() adds.
    const Transform2D inv = cx.affine_inverse();
    return compose(cx, inv.xform(rear), inv.xform(front), wheelbase);
}

Vec2 SpriteArt::exhaust_world(const Transform2D& cx, Vec2 rear, Vec2 front, double wheelbase) {
    return body_transform(cx, rear, front, wheelbase).xform(EXHAUST - MID);
}

void SpriteArt::limb(CanvasItem& ci, const std::shared_ptr<const Texture>& img, Vec2 a, Vec2 b, Vec2 img_a,
                     Vec2 img_b) {
    const Vec2 wv = b - a, tv = img_b - img_a;
    // Segments under half a unit have no dependable direction, and a zero image length would
    // divide by zero.
    if (!img || wv.length() < 0.5 || tv.length() < 0.5) return;
    // One scale serves both axes, so thickness changes with length: a 200 px image segment laid
    // over 50 units is drawn at 0.25.
    image(ci, img, at(a, wv.angle() - tv.angle(), wv.length() / tv.length()), img_a);
}

void SpriteArt::draw(CanvasItem& ci, const VehicleData& data, const BikeDrawArgs& args) {
    const Transform2D& cx = args.cx;
    // A flattened transform has no usable inverse, and the inverse is needed below.
    if (std::abs(cx.determinant()) < MIN_DETERMINANT) return;
    State& st = state();
    // Must come before the tex() calls, which look up the current model; it stays set after the
    // drawing.
    set_current_id(data.id);
    // A shadow height that is not finite means no shadow. It is painted first so that the bike
    // covers it.
    if (std::isfinite(args.shadow_y)) {
        BikeArt::_shadow(ci, cx, args.rear_pos, args.front_pos, args.radius, args.shadow_y, args.shadow_angle);
    }

    const double t = now();
    const Transform2D inv = cx.affine_inverse();
    const Vec2 rear_b = inv.xform(args.rear_pos), front_b = inv.xform(args.front_pos);
    // Done before the reference below is taken, since erasing its entry would leave it dangling. A
    // pruned state loses nothing: a gap that long makes update() start afresh anyway.
    prune(st, t);
    SpriteMotion& m = st.motion[ci.canvas_id()];
    m.update({.now = t,
              .origin = cx.origin,
              .forward = cx.x.normalized(),
              .pitch = cx.rotation(),
              .target_angle = args.lean * LEAN_TORSO,
              .rear = rear_b,
              .front = front_b,
              .in_menu = st.in_menu});

    const double s = data.wheelbase / AXLE_SPAN;
    // Built on the followed wheel points, so the body trails the suspension while the wheels are
    // placed from the real ones further down.
    Transform2D body = compose(cx, m.rb, m.fb, data.wheelbase);
    // Shaken before the inverse is taken, so the wheels are measured against the moved body and
    // swingarm and fork take up the shake.
    if (st.in_menu) {
        // The engine idling: a slow bounce and a fine rumble.
        body.origin += Vec2{0.0, 1.6 * s * std::sin(3.1 * t)} + Vec2{std::sin(47.0 * t), std::cos(53.0 * t)} * (0.4 * s);
    }
    const auto in_body = [&body](Vec2 p, double rot = 0.0, double scale = 1.0) { return on_body(body, p, rot, scale); };

    // Swingarm and fork follow the real wheels within their limits.
    const Transform2D body_inv = body.affine_inverse();
    const Vec2 r_img = body_inv.xform(args.rear_pos) + MID, f_img = body_inv.xform(args.front_pos) + MID;
    // Only the direction to the real wheel counts: the drawn one stays at the arm's fixed length
    // from the pivot.
    const double swing = clampd(angle_difference((REAR - SWING_PIVOT).angle(), (r_img - SWING_PIVOT).angle()),
                                -SWING_MAX, SWING_MAX);
    // Keeps the part of the wheel's offset that lies along the fork. A wheel 10 px low in the
    // image slides 8.79 px, which moves it about 4.2 forward and 7.7 down.
    const double slide = clampd((f_img - FRONT).dot(FORK_AXIS), -FORK_TRAVEL, FORK_TRAVEL);
    const Vec2 rear_w = in_body(SWING_PIVOT + (REAR - SWING_PIVOT).rotated(swing)).origin;
    const Vec2 front_w = in_body(FRONT + FORK_AXIS * slide).origin;

    // How far the real wheels sit below the followed ones on average, in bike units; dividing by s
    // below turns it into image px, with a floor against a zero wheelbase.
    const double travel = 0.5 * ((rear_b.y - m.rb.y) + (front_b.y - m.fb.y));
    const double breath = std::sin(2.3 * t);
    const double drop = 10.0 * args.crouch + m.bob + 0.9 * breath +
                        0.6 * clampd(travel, -0.45 * args.radius, 0.45 * args.radius) / std::max(s, 0.01);
    const double torso_ang = m.ang + 0.014 * breath;
    // Swings out and back as shift runs from 1 to 0: nothing at both ends, -0.11 rad at 0.5, so
    // the tap starts and stops without a jump.
    const double foot = m.shift > 0.0 ? -0.11 * std::sin(PI * (1.0 - m.shift)) : 0.0;
    const double lean = args.lean;

    if (args.with_rider) {
        // The far leg: painted before the bike, darker, set back and up a little, with a smaller
        // tap than the near one.
        image(ci, tex("piernas"), in_body(HIP + Vec2{-9.0 + 8.0 * lean, -4.0 + 0.35 * drop}, 0.6 * foot, LEGS_SCALE.x),
              LEGS_HIP, FAR_LEGS);
    }
    // Wheels take their size from the simulated radius, not from the body scale: a radius of 49
    // gives 98 / 490 = 0.2.
    const double wsc = 2.0 * args.radius / WHEEL_D;
    const double body_rot = body.rotation();
    for (const auto& [w, spin] : {std::pair{rear_w, args.rear_rot}, std::pair{front_w, args.front_rot}}) {
        image(ci, tex("rueda"), at(w, spin, wsc), WHEEL_C);
        // Turned with the body, not with the wheel's spin, so the brake stays still while the
        // wheel rolls.
        image(ci, tex("freno"), at(w, body_rot, BRAKE_SCALE * wsc), BRAKE_HUB);
    }
    image(ci, tex("cuerpo"), body, MID);
    image(ci, tex("tijera"), in_body(SWING_PIVOT, swing), SWING_PIVOT);
    // Moved by the same slide as the front wheel, which keeps the two together.
    image(ci, tex("barras"), body * at(FORK_AXIS * slide), MID);

    if (data.light_power > HEADLAMP_MIN_POWER) draw_headlamp(ci, body, data.light_power, t);
    if (st.in_menu) draw_puffs(ci, body, t);
    if (args.with_rider) {
        image(ci, tex("piernas"), in_body(HIP + Vec2{8.0 * lean, 0.35 * drop}, foot, LEGS_SCALE.x), LEGS_HIP);
        // The torso leans on its spring while the hand reaches for the grip.
        Vec2 hip = HIP + Vec2{LEAN_HIP * lean, drop};
        const Vec2 hand = hip + ((TORSO_HAND - TORSO_HIP) * TORSO_SCALE.x).rotated(torso_ang);
        const Vec2 reach = GRIP - hand;
        // Moves the whole torso to bring the hand to the grip, by 30 px at most. With no lean,
        // drop or angle the hand is at (342, 14) and the grip at (334, 20), so the hip shifts by
        // (-8, 6) and they meet; past the limit the hand falls short.
        hip += reach.length() > HAND_REACH ? reach.normalized() * HAND_REACH : reach;
        image(ci, tex("torso"), in_body(hip, torso_ang, TORSO_SCALE.x), TORSO_HIP);
    }
    // Leaves the item with an identity transform for whatever it draws next.
    ci.draw_set_transform(Transform2D{});
}

}  // namespace zk
