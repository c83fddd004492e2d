#pragma once

namespace base {

// An object that may be handed to a DeferredDeleteManager and deleted with the next batch.
class DeferredDeletable {
public:
    virtual ~DeferredDeletable() = default;
};

}  // namespace base
