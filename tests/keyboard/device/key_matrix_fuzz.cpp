// Key matrices read from the keyboard: the input holds the matrix and the factory matrix
// (each KEY_MATRIX_ENCODED_BYTES, short inputs padded with zeros). Whatever the bytes, the
// decoder reads nothing outside them and gives only records a keyboard entry can stand for:
// no text kinds, macros of the id one past the entry's position byte (1 to 256).
#include "keyboard/device/key_matrix.h"
#include "keyboard/device/profile_records.h"
#include "tests/support/fuzz_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The matrix as long as the input gives it (a short read), the factory matrix whole.
    const size_t matrixBytes = std::min(size, KEY_MATRIX_ENCODED_BYTES);
    const std::vector<uint8_t> matrix(data, data + matrixBytes);
    std::vector<uint8_t> factory(KEY_MATRIX_ENCODED_BYTES, 0);
    std::copy(data + matrixBytes, data + std::min(size, 2 * KEY_MATRIX_ENCODED_BYTES),
              factory.begin());
    static std::array<KeyAssignment, kLayerRecordCount> layer;
    DecodeKeyMatrix(layer, matrix, factory);
    for (const KeyAssignment& record : layer) {
        check(record.kind <= ASSIGN_FUNCTION);
        check(!KindHasText(record.kind));
        if (record.kind == ASSIGN_MACRO)
            check(record.value >= 1 && record.value <= 256);
    }
    return 0;
}
