// Image lists.
#include "keyboard/platform/window/image_list.h"

BOOL CImageList::Create(int cx, int cy) {
    if (created_ || cx <= 0 || cy <= 0)
        return FALSE;
    created_ = true;
    cx_ = cx;
    cy_ = cy;
    return TRUE;
}

int CImageList::Add(HBITMAP bitmap) {
    BITMAP info;
    if (!created_ || !GetBitmapInfo(bitmap, &info))
        return -1;
    CBitmap copy;
    CDC dst, src;
    if (!copy.CreateBitmap32(cx_, cy_) || !dst.CreateCompatibleDC(nullptr) ||
        !src.CreateCompatibleDC(nullptr))
        return -1;
    dst.SelectObject(copy.GetSafeHandle());
    src.SelectObject(bitmap);
    dst.BitBlt(0, 0, cx_, cy_, &src, 0, 0, SRCCOPY);
    dst.SelectObject(static_cast<HBITMAP>(nullptr));
    images_.push_back(copy.Detach());
    return static_cast<int>(images_.size()) - 1;
}

BOOL CImageList::DeleteImageList() {
    if (!created_)
        return FALSE;
    for (HBITMAP b : images_)
        DeleteObject(b);
    images_.clear();
    created_ = false;
    return TRUE;
}

BOOL CImageList::GetImageSize(int* cx, int* cy) const {
    if (!created_)
        return FALSE;
    *cx = cx_;
    *cy = cy_;
    return TRUE;
}

HBITMAP CImageList::GetImage(int index) const {
    if (index < 0 || index >= GetImageCount())
        return nullptr;
    return images_[static_cast<size_t>(index)];
}
