// lang/ids/db.h
// Resource ids first used by the db layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_DB_H
#define KYV_LANG_IDS_DB_H

#endif
