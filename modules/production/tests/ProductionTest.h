// The fixture of the production module tests: the page tests' stand-in
// main window on a fresh account of each provider, with every right, the
// module's classes registered, stand-ins for the classes of other modules
// that the production pages find by name, and the stored layouts of the
// production pages and the routing template.
#pragma once

#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "forms/DataInputView.h"
#include "forms/DbObject.h"
#include "grid/DLDBGrid.h"
#include "grid/DLLookupCombo.h"
#include "lists/ListViewShared.h"
#include "modules/production/ProductionModule.h"
#include "platform/data/Connection.h"
#include "platform/win/ctrl/StandardControls.h"
#include "ui/controls/FieldLook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class ProductionTest : public PagePrintTest
{
protected:
    ProductionTest() : PagePrintTest({}, {}) {}
    void SetUpAccount() override;
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        m_dialogs.Clear();
        PagePrintTest::TearDown();
    }

    // The stored layouts of a new account for these forms.
    void StoreLayouts(std::initializer_list<const char*> tables)
    {
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            for (const char* pszTable : tables)
                if (row.strTable == pszTable) Exec(row.strInsert);
    }

    // A header field typed as the user types it: into a lookup's edit part,
    // which takes the text as the user leaves it.
    void TypeIntoField(CDataInputView& v, int nID, const char* pszText)
    {
        auto* pCombo = dynamic_cast<CDLLookupCombo*>(v.GetDlgItem(nID));
        if (!pCombo) return Type(v, nID, pszText);
        ::SetFocus(pCombo->GetEditPart()->m_hWnd);
        ::SendMessage(pCombo->GetEditPart()->m_hWnd, EM_SETSEL, 0, -1);
        TypeText(pszText);
        RunUntilIdle();
    }

    // The user's keys and clicks, each delivered as the program's loop does.
    static void DeliverInput()
    {
        for (int n = 0; n < 3; ++n)
        {
            PumpWaitingMessages();
            RunUntilIdle();
        }
    }

    // A material typed into a new line's lookup cell as the user types it
    // and left with Tab (a blank last line is taken as the new one); the
    // line's row.
    int TypeNewLineMaterial(CDLDBGrid& g, CDLLookupCombo& mate, const char* pszMate)
    {
        if (g.GetRowCount() == 0 || g.GetRowState(g.GetRowCount() - 1) != GridRowBlank) g.AddRow();
        const int nRow = g.GetRowCount() - 1;
        g.SetFocus();
        g.SetCurCell(nRow, g.GetFieldIndex("MateCode"));
        DeliverInput();
        mate.GetEditPart()->SetFocus();
        TypeText(pszMate);
        DeliverInput();
        PressKey(VK_TAB);
        DeliverInput();
        return nRow;
    }

    // The window as a PNG (see SavePicture).
    void Picture(CWnd& w, const std::string& name)
    {
        SavePicture(w, "FAB_PRODUCTION_PNG_DIR", "production", name);
    }
};
