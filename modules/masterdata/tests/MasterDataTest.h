// The fixture of the master data tests: the page tests' stand-in main
// window on a fresh account of each provider, with every right, the
// module's classes registered and the stored layouts of its pages.
#pragma once

#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "forms/DataInputView.h"
#include "modules/masterdata/MasterDataModule.h"
#include "platform/data/Connection.h"
#include "platform/win/ctrl/StandardControls.h"
#include "ui/controls/FieldLook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class MasterDataTest : public PageFrameTest
{
protected:
    void SetUpAccount() override
    {
        RegisterMasterDataModule();
        std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        StoreLayouts();
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        PageFrameTest::TearDown();
    }

    // The stored layouts of the module's pages, as a new account holds
    // them.
    void StoreLayouts()
    {
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_28" || row.strTable == "Form_29" ||
                row.strTable == "Form_30" || row.strTable == "Form_41")
                Exec(row.strInsert);
    }

    void AllowNothing() { std::memset(m_app.GetAllowment(), 0, m_app.GetAllowmentSize()); }

    // The main window as a PNG (see SavePicture).
    void Picture(const std::string& name)
    {
        SavePicture(*m_pFrame, "FAB_MASTERDATA_PNG_DIR", "master data", name);
    }
};
