// The progress bar (class "msctls_progress32") and CProgressCtrl: a range
// (0 to 100 by default), a position kept inside it, and a step (10 by
// default). PBM_STEPIT past the maximum starts again from the minimum plus
// what was left over, as a bar that keeps going round. Drawn flat: a light
// track with the done part in the accent colour, from the left (from the
// bottom with PBS_VERTICAL).
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/Wnd.h"

#define PROGRESS_CLASS "msctls_progress32"

#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04

// PBM_SETRANGE: lParam MAKELPARAM(min, max), returns the previous range the
// same way. PBM_SETPOS, PBM_DELTAPOS and PBM_STEPIT return the previous
// position, PBM_SETSTEP the previous step.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)

struct PBRANGE
{
    int iLow;
    int iHigh;
};
using PPBRANGE = PBRANGE*;

// Registers the class (once).
void AfxRegisterProgressClass();

class CProgressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl();
    using CWnd::Create;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const;
    // Each returns the previous position.
    int SetPos(int nPos);
    int OffsetPos(int nPos);
    int StepIt();
    // Returns the previous step.
    int SetStep(int nStep);
};
