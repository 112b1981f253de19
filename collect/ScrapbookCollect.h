// collect/ScrapbookCollect.h
// The scrapbook collector: one 17-byte page record per printed page of
// each person's scrapbook pictures, a fixed number of pictures a page, in
// the temp file "~JXSB.TMP". A person without scrapbook pictures still
// gets one page.
//
// Page record (record k at byte k x 20; all fields LE):
//   offset size meaning
//    0      4   RIN
//    4      4   picture width of the person's cells (the renderer's, 0 here)
//    8      4   picture height, 0 no picture (the renderer's, 0 here)
//   12      4   page within the person, 1-based (32-bit: a person may have
//               more than 255 pages of pictures)
//   16      1   measured flag (the renderer's, 0 here)
//   17      1   file-name line, 0 or 1 (the renderer's)
//   18      1   caption lines (the renderer's)
//   19      1   description lines (the renderer's)
// Invariants:
//  (1) records are written only at the end, densely, record count =
//      records written; a failed write ends the collection (file error,
//      nothing kept);
//  (2) the pictures counted are the person's items of type P or K with the
//      scrapbook bit, walked along a chain that is guarded against loops;
//  (3) the free space asked is one record for every person of the selection.
// Calls: the collection protocol, the K5_ functions (multimedia items),
// the picture mode of reports.
#ifndef KYV_COLLECT_SCRAPBOOKCOLLECT_H
#define KYV_COLLECT_SCRAPBOOKCOLLECT_H

#include <cstdint>

class CBitArray;
class CCollection;
class ICollectHost;

const int kScrapbookRecordSize = 20;

// Into the run's collection: rin (or 0 with a selection), pictures per
// page (Across x Down) -> the number of page records, 0 on failure or Cancel.
int CollectScrapbook(CCollection& c, int32_t rin, int picturesPerPage, const CBitArray* selection,
                     ICollectHost* host = nullptr);
// 1 and the record when 0 <= number < the record count, else 0.
int ReadScrapbookRecord(CCollection& c, int32_t number, uint8_t* record);
// Rewrites a record in range; 1 done.
int WriteScrapbookRecord(CCollection& c, int32_t number, const uint8_t* record);
void FreeScrapbookCollection(CCollection& c);
// Pictures per page of the collection (0 when none is held).
int GetScrapbookPicturesPerPage(CCollection& c);

#endif
