#pragma once

namespace layer {

// The base of classes that work with layers from outside the scene graph.
class LayerAccess {};

}  // namespace layer
