#include "keyboard/app/key_layer.h"

#include "keyboard/device/profile_store.h"

KeyAssignment* CurrentLayerRecords(int profile) {
    if (profile < 0 || profile > 2 || !g_profile.image)
        return nullptr;
    return &g_profile.image->records[static_cast<size_t>(profile) * kLayerRecordCount];
}
