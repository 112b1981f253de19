// lang/ids/exchange.h
// Resource ids first used by the exchange layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_EXCHANGE_H
#define KYV_LANG_IDS_EXCHANGE_H

#endif
