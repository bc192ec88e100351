// The fixture of the stock module tests: the page tests' stand-in main
// window on a fresh account of each provider, with every right, the
// module's classes and actions registered, a stand-in for the master-data
// module's stock combo, and the stored layouts of the four stock pages.
#pragma once

#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "forms/DataInputView.h"
#include "forms/DbObject.h"
#include "grid/DLDBGrid.h"
#include "lists/ListViewShared.h"
#include "modules/stock/StockModule.h"
#include "platform/data/Connection.h"
#include "platform/win/ctrl/StandardControls.h"
#include "ui/controls/FieldLook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class StockTest : public PagePrintTest
{
protected:
    StockTest() : PagePrintTest({}, {}) {}
    void SetUpAccount() override;
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        m_dialogs.Clear();
        PagePrintTest::TearDown();
    }

    // The window as a PNG (see SavePicture).
    void Picture(CWnd& w, const std::string& name)
    {
        SavePicture(w, "FAB_STOCK_PNG_DIR", "stock", name);
    }
};
