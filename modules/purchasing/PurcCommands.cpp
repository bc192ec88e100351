/*
 * Each function builds a record for the transmit runner: a member that does the work for one
 * selected code, the views to open for the page kind it reports and, for the conversion, a state
 * test. The order conversion changes its row in place, while the enquiry copy leaves its work to a
 * routine that returns a new code. Both end the walk at a failed member.
 */
#include "modules/purchasing/PurcCommands.h"

#include "common/LanguageTable.h"
#include "common/business/RecordCopy.h"
#include "platform/base/MessageBox.h"
#include "transmit/TransmitRoutines.h"

namespace
{
// The made-page kinds the two commands report.
constexpr int kOrderKind = 1;
constexpr int kQuoteKind = 0;
} // namespace

CTransmitCommand PurcQuoteToPurcCommand()
{
    CTransmitCommand command;
    command.member = [](CPageTransmit&, const CString& strSource, CString& strMade, int& nKind)
    {
        // The kind has to equal a key in command.views, which pairs it with the page to open.
        nKind = kOrderKind;
        return TransmitQuoteToPurc(strSource, strMade) ? TRUE : FALSE;
    };
    command.onFailure = TransmitOnFailure::Stop;
    command.views = {{kOrderKind, kPurcOrderView}};
    return command;
}

CTransmitCommand PurcToQuoteCommand()
{
    CTransmitCommand command;
    command.strStateTable = "Purc";
    command.stateTest = [](int nState, const CString& strCode)
    {
        if (nState == 0) return true;
        CString strText;
        strText.Format(TranslateText(nState == -1 ? "%s号单已取消核实,不能作转换!"
                                                  : "%s号单已核实,不能作转换!")
                           .GetString(),
                       strCode.GetString());
        AfxMessageBox(strText, MB_OK);
        return false;
    };
    command.member = [](CPageTransmit&, const CString& strSource, CString& strMade, int& nKind)
    {
        nKind = kQuoteKind;
        // Writes 0 into TypeCode of the row with this Code, so the made code is the source code
        // itself.
        if (!SetIntFieldByKey("Purc", strSource, 0, "Code", "TypeCode")) return FALSE;
        strMade = strSource;
        return TRUE;
    };
    command.onFailure = TransmitOnFailure::Stop;
    command.views = {{kQuoteKind, kPurcQuoteView}};
    return command;
}
