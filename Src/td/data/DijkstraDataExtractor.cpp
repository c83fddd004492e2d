/*
 * Turns a level into search nodes and finds the shortest route between two point ids. extract must
 * run before each search, because findDijkstraRoute leaves its distances, visited marks and
 * previous links in the extractor's nodes. Those links are pointers into the node vector, so it
 * must not change during a search.
 */
#include "td/data/DijkstraDataExtractor.h"

#include "td/data/TDLevel.h"

#include <algorithm>
#include <set>
#include <utility>

DijkstraNode* DijkstraDataExtractor::findNode(int id) {
    const auto it = mFirstById.find(id);
    return it != mFirstById.end() ? &mNodes[it->second] : nullptr;
}

void MapExtractor::extract(const TDLevel& level) {
    mNodes.clear();
    mFirstById.clear();
    mNodes.reserve(level.points().size());
    for (const auto& point : level.points()) {
        DijkstraNode node;
        node.point = point.get();
        for (const TDPoint* neighbour : level.neighbours(*point)) {
            node.neighbours.push_back(neighbour->id);
        }
        // Taken before the push, the size is the new node's index. When an id repeats, the first
        // point keeps it and later ones cannot be found by id.
        mFirstById.try_emplace(point->id, mNodes.size());
        mNodes.push_back(std::move(node));
    }
}

std::vector<int> findDijkstraRoute(DijkstraDataExtractor& extractor, const TDLevel& level, int startId, int goalId) {
    DijkstraNode* start = extractor.findNode(startId);
    DijkstraNode* goal = extractor.findNode(goalId);
    if (start == nullptr || goal == nullptr || start == goal) {
        return {};
    }
    std::vector<DijkstraNode>& nodes = extractor.nodes();
    // Reached, unvisited nodes by (distance, node order): the first of equally near nodes comes first.
    std::set<std::pair<float, size_t>> frontier;
    auto indexOf = [&](const DijkstraNode* node) { return static_cast<size_t>(node - nodes.data()); };
    start->distance = 0.0f;
    DijkstraNode* current = start;
    while (current != nullptr) {
        current->visited = true;
        for (int id : current->neighbours) {
            DijkstraNode* next = extractor.findNode(id);
            if (next == nullptr || next->visited) {
                continue;
            }
            const float w = level.linkDistance(*current->point, *next->point);
            if (current->distance + w < next->distance) {
                // The set is ordered by distance, so the old key has to go before the distance
                // changes. For node 5 improving from 10 to 7, {10, 5} is erased and {7, 5}
                // inserted; on a first reach there is nothing to erase.
                frontier.erase({next->distance, indexOf(next)});
                next->previous = current;
                next->distance = current->distance + w;
                frontier.insert({next->distance, indexOf(next)});
            }
        }
        // With nothing left in the frontier this stays null and ends the loop. The search does not
        // stop at the goal.
        current = nullptr;
        if (!frontier.empty() && frontier.begin()->first < DijkstraNode::kUnreached + 1.0f) {
            current = &nodes[frontier.begin()->second];
            frontier.erase(frontier.begin());
        }
    }
    // The start was ruled out as goal above, so a goal without a previous node was not reached.
    if (goal->previous == nullptr) {
        return {};
    }
    std::vector<int> route;
    for (const DijkstraNode* node = goal; node != nullptr; node = node->previous) {
        route.push_back(node->point->id);
        if (node == start) {
            break;
        }
    }
    std::reverse(route.begin(), route.end());
    return route.front() == startId ? route : std::vector<int>{};
}
