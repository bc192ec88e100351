// CDC's text members that do more than pass a call on.
#include "platform/win/gdi/DC.h"

#include "platform/win/gdi/Font.h"

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    // Asks the attribute context; GetOutputTextExtent asks m_hDC, so the two can differ when the
    // handles do.
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &s);
    return s;
}

CSize CDC::GetOutputTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &s);
    return s;
}

int CDC::GetTextFace(CString& rString) const
{
    // GetTextFace writes nothing for an unknown context, so the zeroed buffer makes rString empty.
    char face[LF_FACESIZE] = {};
    const int n = ::GetTextFace(m_hAttribDC, LF_FACESIZE, face);
    rString = face;
    return n;
}
