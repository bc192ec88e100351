// The follow-on object and its offer to open the page made last.
#include "transmit/PageTransmit.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "platform/base/MessageBox.h"

// Asks whether to turn to a page just made and hands it to the opener. The opener and the read
// right are checked before the question, so a user who could not follow is never asked.
CPageTransmit::~CPageTransmit() = default;

BOOL CPageTransmit::OfferMadePage(const CMadePageView& view, const CString& strCode)
{
    if (!m_pOpener || !HasAllowment(view.nModuleID, RightsBit::Read)) return FALSE;
    if (AfxMessageBox(TranslateText("Transmit Success! Turn to the made page now?"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    m_pOpener->OpenMadePage(view.pszListClass, view.pszEditorClass, strCode);
    return TRUE;
}
