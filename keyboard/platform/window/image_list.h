#pragma once
// A list of same-sized small images that list views draw beside their cells. The list owns
// copies of the bitmaps added to it. GUI thread.

#include "keyboard/platform/window/gdi.h"

#include <vector>

class CImageList {
public:
    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // An empty list of cx x cy images; FALSE when the list exists or a size is not positive.
    BOOL Create(int cx, int cy);
    // Adds a copy of the bitmap's top-left cx x cy pixels; the new index, or -1.
    int Add(HBITMAP bitmap);
    BOOL DeleteImageList();
    int GetImageCount() const { return static_cast<int>(images_.size()); }
    BOOL GetImageSize(int* cx, int* cy) const;
    // The image at index, owned by the list; null for an index outside the list.
    HBITMAP GetImage(int index) const;

private:
    bool created_ = false;
    int cx_ = 0;
    int cy_ = 0;
    std::vector<HBITMAP> images_;
};
