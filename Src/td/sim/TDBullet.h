#pragma once

#include "Core/Base/RecycledStorage.h"

#include <cstddef>
#include <memory>
#include <vector>

class TDAnimation;
class TDEmitterHandle;
class TDEnemy;
class TDMap;
class TDTower;
class TDUnitProto;
namespace render {
class Graphics;
}

// A tower's shot: hits at once, flies straight and bursts at the aim point, homes on its target, or
// (flame ammunition) rises, arcs and lands. Spells are bullets without a tower.
class TDBullet {
public:
    // The flame ammunition's phases.
    enum FlamePhase { kRising = 0, kArcing = 1, kLanded = 4 };
    static constexpr int kFlameAmmo = 2003;
    // Closer than this to its aim a bullet hits.
    static constexpr float kHitDistance = 10.0f;

    TDBullet(TDMap& map, TDTower& tower, TDEnemy& target);
    virtual ~TDBullet();
    TDBullet(const TDBullet&) = delete;
    TDBullet& operator=(const TDBullet&) = delete;
    // One is made per shot; a spell, larger, takes its storage from the global allocator.
    static void* operator new(std::size_t size) { return base::RecycledStorage<TDBullet>::Take(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
        base::RecycledStorage<TDBullet>::Give(memory, size);
    }

    virtual void update(float dt);
    // Its trail, and the flame or the ammunition's picture at its position, turned by its angle.
    void draw(render::Graphics& graphics) const;

    // The ammunition record of the tower record, or null (spells, or an unknown id).
    const TDUnitProto* ammoRecord() const;
    // The ammunition's hit sound and effect at the point.
    void playHitEffect(float px, float py);
    // Damage of a hit before the splash fall-off: bonus + record strength + the spot's "damage_mult".
    float hitDamage() const;

    // The target leaves the map: the shot flies on without it.
    void forgetEnemy(const TDEnemy* enemy);

    int phase = kRising;
    float flightTime = 0.0f;
    float p0x = 0.0f, p0y = 0.0f, p1x = 0.0f, p1y = 0.0f, p2x = 0.0f, p2y = 0.0f;
    const TDUnitProto* towerRecord = nullptr;
    // The flame ammunition's "fire" animation of "td/tower3_1b".
    std::unique_ptr<TDAnimation> flame;
    // The ammunition's effect that travels with the shot.
    std::unique_ptr<TDEmitterHandle> trail;
    float aimX = 0.0f;
    float aimY = 0.0f;
    int alive = 1;
    TDTower* tower = nullptr;
    TDEnemy* target = nullptr;
    float animTime = 0.0f;
    float angle = 0.0f;
    std::vector<TDEnemy*> hitList;
    float dirX = 0.0f;
    float dirY = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;

protected:
    // A spell: no tower, no target.
    explicit TDBullet(TDMap& map);

    TDMap& mMap;

private:
    bool updateFlame(float dt);
    void updateHoming(float step);
    void updateStraight(float step);
    void burst();
    void setDirection(float dx, float dy);
    void setAngleFrom(float dx, float dy);
    void moveTrail(float dt);
    float towerRange() const;
};

// The map's bullets and spells in creation order; it owns them.
class TDBulletList {
public:
    explicit TDBulletList(TDMap& map) : mMap(map) {}

    // Starts the shot's fire and trail effects, then appends it.
    void add(std::unique_ptr<TDBullet> bullet);
    // Updates every bullet, then deletes the dead ones; a tower waiting on its flame returns to idle.
    void update(float dt);
    void forgetEnemy(const TDEnemy* enemy);
    void draw(render::Graphics& graphics) const;
    // Deletes the tower's bullets and tells every enemy effect that the tower is gone.
    void removeForTower(const TDTower& tower);
    void clear();

    const std::vector<std::unique_ptr<TDBullet>>& bullets() const { return mBullets; }
    size_t size() const { return mBullets.size(); }
    // Kept between hits for the enemies a hit reaches, so that a hit does not allocate once warm.
    std::vector<TDEnemy*>& hitList() { return mHitList; }

private:
    TDMap& mMap;
    std::vector<std::unique_ptr<TDBullet>> mBullets;
    std::vector<TDEnemy*> mHitList;
};
