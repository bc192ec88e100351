// The production page kinds, one row each: the InOut pages that hand
// materials to a workroom (take material), take them back (return
// material), bring finished goods back from a stock (produce return) and
// bring them in (produce in), and add material to a produce order. A row says everything the kind's
// editor and list differ in: titles, rights and page-kind number, type code, check routine, the
// default header's controls and the list's columns.
#pragma once

#include "pages/PageKind.h"

const PageKind& TakeMateKind();
const PageKind& ReturnMateKind();
const PageKind& ProduceRetKind();
const PageKind& ProduceInKind();
const PageKind& AddMateKind();
// The outsourcing pages: material issued to the outside firm, goods received
// from it and goods returned to it.
const PageKind& ExtTakeMateKind();
const PageKind& ExtProduceInKind();
const PageKind& ExtProduceRetKind();
// The produce orders and the outsourcing orders (ProduceOrder pages): their
// own editors and lists read the row, without a default header or a
// stock-page list.
const PageKind& ProduceOrderKind();
const PageKind& ExtProduceKind();
