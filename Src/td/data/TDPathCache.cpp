/*
 * Holds the sampled lanes of each link and does the arithmetic of walking them. The record list
 * owns the records while the map only points at them, so an insert has to serve both. A walk takes
 * a list from getSamples, advances a progress on it and turns that into a position.
 */
#include "td/data/TDPathCache.h"

#include <cmath>

void TDPathCache::clear() {
    mByLink.clear();
    mRecords.clear();
}

const TDSampleList* TDPathCache::getSamples(const TDLink* link, int lane) const {
    const auto record = mByLink.find(link);
    if (record == mByLink.end()) {
        return nullptr;
    }
    const auto samples = record->second->lanes.find(lane);
    return samples != record->second->lanes.end() ? &samples->second : nullptr;
}

void TDPathCache::setSamples(const TDLink* link, int lane, TDSampleList samples) {
    auto record = mByLink.find(link);
    if (record == mByLink.end()) {
        auto created = std::make_unique<TDLinkSamples>();
        created->link = link;
        record = mByLink.emplace(link, created.get()).first;
        mRecords.push_back(std::move(created));
    }
    record->second->lanes[lane] = std::move(samples);
}

void TDPathCache::addRecord(std::unique_ptr<TDLinkSamples> record) {
    // The lookup entry must be made first, since the move below leaves record null.
    mByLink.try_emplace(record->link, record.get());
    mRecords.push_back(std::move(record));
}

float advanceProgress(const TDSampleList& samples, float progress, float distance) {
    if (samples.size() < 2) {
        return 1.0f;
    }
    const float n = static_cast<float>(samples.size() - 1);
    const float step = std::hypot(samples[1].x - samples[0].x, samples[1].y - samples[0].y);
    if (!(step > 0.0f)) {
        return 1.0f;
    }
    // The first gap stands for all: with 11 samples 2 apart, a distance of 5 adds 5 / 2 / 10 =
    // 0.25. The result may exceed 1.
    return progress + (distance / step) / n;
}

math::Point2 positionOnSamples(const TDSampleList& samples, float progress) {
    if (samples.empty()) {
        return math::Point2{0.0f, 0.0f};
    }
    const float n = static_cast<float>(samples.size() - 1);
    float scaled = n * progress;
    if (!(scaled > 0.0f)) {
        scaled = 0.0f;  // also a NaN progress
    } else if (scaled > n) {
        scaled = n;
    }
    const size_t i = static_cast<size_t>(std::floor(scaled));
    // With 11 samples, progress 0.25 gives 2.5, halfway between samples 2 and 3. At progress 1 no
    // next sample exists and the last one is returned.
    if (i + 1 < samples.size()) {
        const float w = scaled - static_cast<float>(i);
        const TDPathSample& a = samples[i];
        const TDPathSample& b = samples[i + 1];
        return math::Point2{a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w};
    }
    return math::Point2{samples[i].x, samples[i].y};
}
