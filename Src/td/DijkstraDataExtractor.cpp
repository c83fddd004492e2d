/*
 * Builds a graph of nodes from a level's points and searches it for the shortest route between two
 * of them by link distance. extract has to run before each search, because the search leaves its
 * distances, visited flags and back links in the nodes and does not reset them.
 */
#include "td/DijkstraDataExtractor.h"

#include "td/TDLevel.h"

#include <algorithm>

DijkstraNode* DijkstraDataExtractor::findNode(int id) {
    // The pointer leads into the node vector, so the next extract invalidates it.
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
            // Ids rather than pointers, because the neighbour's own node may not be built yet.
            node.neighbours.push_back(neighbour->id);
        }
        // The size before the push is the new node's index; among points with the same id the
        // first keeps the entry.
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
            // With links start-A 3, start-B 5 and A-B 1, B first gets 5 and then 3 + 1 = 4 through
            // A. An equal distance changes nothing.
            if (current->distance + w < next->distance) {
                next->previous = current;
                next->distance = current->distance + w;
            }
        }
        // The next node is the nearest unvisited one that has been reached; the first of equals wins.
        current = nullptr;
        float best = DijkstraNode::kUnreached + 1.0f;
        for (DijkstraNode& node : nodes) {
            if (!node.visited && node.distance < best) {
                best = node.distance;
                current = &node;
            }
        }
    }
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
    // The back links were followed from the goal, so the reversed list must begin with the start;
    // a chain that ends elsewhere gives no route.
    return route.front() == startId ? route : std::vector<int>{};
}
