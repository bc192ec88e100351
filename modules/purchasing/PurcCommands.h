// The follow-on commands of the enquiry and order lists that have no
// window of their own: the enquiry copied into a purchase order (4806) and
// the unchecked order turned back into an enquiry (4821), each run by the
// page lists' transmit runner.
#pragma once

#include "transmit/TransmitCommand.h"

// Each selected enquiry through TransmitQuoteToPurc (which tests its
// state), stopping at the first failure; the made order opens in the
// purchase order list and editor.
CTransmitCommand PurcQuoteToPurcCommand();

// Each selected order: a stopped one shows "%s号单已取消核实,不能作转换!",
// a checked or finished one "%s号单已核实,不能作转换!" (translated) and the
// walk goes on; an unchecked one gets TypeCode 0 in place, keeping its code
// and lines. A failed update ends the walk. The converted page opens in the
// enquiry list and editor.
CTransmitCommand PurcToQuoteCommand();
