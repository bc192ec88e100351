// CPrintStatic.
#include "ui/controls/PrintStatic.h"

#include "platform/base/Archive.h"
#include "ui/controls/FieldLook.h"

// Colours a static label by answering its reflected WM_CTLCOLOR through FieldCtlColor, with a
// brush member that the destructor frees.
IMPLEMENT_SERIAL(CPrintStatic, CStatic, 1)

BEGIN_MESSAGE_MAP(CPrintStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CPrintStatic::CPrintStatic() = default;

CPrintStatic::~CPrintStatic()
{
    m_brBack.DeleteObject();
}

HBRUSH CPrintStatic::CtlColor(CDC* pDC, UINT)
{
    return FieldCtlColor(pDC, m_brBack, m_crText, m_crBack);
}
