#pragma once

#include "Core/Math/Point2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

struct TDLink;

// One point of a lane: the curve's unit normal there (a unit's facing reads its y) and the position.
struct TDPathSample {
    float nx = 0.0f;
    float ny = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    int32_t tag = 0;  // carried by the route cache file, read by nothing
};

// A lane's samples from the link's sid end to its eid end.
using TDSampleList = std::vector<TDPathSample>;

// The samples of one link, per lane.
struct TDLinkSamples {
    const TDLink* link = nullptr;
    std::map<int, TDSampleList> lanes;
    std::map<int, float> lengths;  // only from the route cache file
};

// The sample lists that enemies walk, at most one record per link. Emptied and refilled at every route
// build; units hold pointers into it and are deleted before it is emptied.
class TDPathCache {
public:
    void clear();

    // The samples of that link and lane, or null when there are none.
    const TDSampleList* getSamples(const TDLink* link, int lane) const;
    // Stores the list for that link and lane, creating the link's record when missing.
    void setSamples(const TDLink* link, int lane, TDSampleList samples);
    // Appends a record as it comes from the route cache file; a second record for a link is kept but
    // never found.
    void addRecord(std::unique_ptr<TDLinkSamples> record);

    const std::vector<std::unique_ptr<TDLinkSamples>>& records() const { return mRecords; }

private:
    std::vector<std::unique_ptr<TDLinkSamples>> mRecords;
    std::unordered_map<const TDLink*, TDLinkSamples*> mByLink;
};

// The progress on a link after walking distance: samples are evenly spaced, so progress is the walked
// fraction. A list that cannot be walked (fewer than two samples, or no spacing) counts as walked (1).
float advanceProgress(const TDSampleList& samples, float progress, float distance);
// The position at a progress from 0 to 1, interpolated between neighbouring samples; (0, 0) for no samples.
math::Point2 positionOnSamples(const TDSampleList& samples, float progress);
