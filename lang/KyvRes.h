// lang/KyvRes.h
// Resource ids shared by the program and the language libraries' .rc files.
// Ids are grouped by the layer that first uses them, one header each, so
// that each layer adds its ids without touching the others. Strings are
// loaded by number; a name here is for the code's convenience only, the
// number is what every language library must carry.
#ifndef KYV_LANG_KYVRES_H
#define KYV_LANG_KYVRES_H

#include "lang/ids/help.h"
#include "lang/ids/afx.h"
#include "lang/ids/dates.h"
#include "lang/ids/ui.h"
#include "lang/ids/controls.h"
#include "lang/ids/uishared.h"
#include "lang/ids/db.h"
#include "lang/ids/model.h"
#include "lang/ids/app.h"
#include "lang/ids/views.h"
#include "lang/ids/familyview.h"
#include "lang/ids/backup.h"
#include "lang/ids/edit.h"
#include "lang/ids/media.h"
#include "lang/ids/mediawin.h"
#include "lang/ids/scrapbook.h"
#include "lang/ids/search.h"
#include "lang/ids/exchange.h"
#include "lang/ids/oldfiles.h"
#include "lang/ids/maint.h"
#include "lang/ids/reports.h"
#include "lang/ids/collect.h"
#include "lang/ids/commands.h"
#include "lang/ids/relatives.h"
#include "lang/ids/sources.h"
#include "lang/ids/notes.h"
#include "lang/ids/eventtypes.h"
#include "lang/ids/render.h"
#include "lang/ids/charts.h"
#include "lang/ids/customreport.h"
#include "lang/ids/lists.h"

#endif
