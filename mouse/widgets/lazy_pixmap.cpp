#include "mouse/widgets/lazy_pixmap.h"

const QPixmap& LazyPixmap::pixmap() const {
    if (!m_Pixmap)
        m_Pixmap.emplace(m_Path);
    return *m_Pixmap;
}
