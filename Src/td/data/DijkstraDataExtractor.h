#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

class TDLevel;
struct TDPoint;

// A node of the shortest-path search over a level graph.
struct DijkstraNode {
    static constexpr float kUnreached = 10000000.0f;

    TDPoint* point = nullptr;
    DijkstraNode* previous = nullptr;
    float distance = kUnreached;
    bool visited = false;
    std::vector<int> neighbours;  // point ids
};

// Fills the node list of a search from a level.
class DijkstraDataExtractor {
public:
    virtual ~DijkstraDataExtractor() = default;
    virtual void extract(const TDLevel& level) = 0;

    std::vector<DijkstraNode>& nodes() { return mNodes; }
    // The first node whose point has that id, or null.
    DijkstraNode* findNode(int id);

protected:
    std::vector<DijkstraNode> mNodes;
    std::unordered_map<int, size_t> mFirstById;
};

// One node per point of the level, in point order, with the ids of its neighbours.
class MapExtractor : public DijkstraDataExtractor {
public:
    void extract(const TDLevel& level) override;
};

// Runs the search from start over the extracted nodes (distances are the links' straight lengths, ties
// go to the node found first) and returns the route of point ids from start to goal, both included;
// empty when either is not a node, the goal is not reached, or the goal is the start.
std::vector<int> findDijkstraRoute(DijkstraDataExtractor& extractor, const TDLevel& level, int startId, int goalId);
