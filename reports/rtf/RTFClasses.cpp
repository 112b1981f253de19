// reports/rtf/RTFClasses.cpp
// The run-time classes of the RTF objects and column entries, referenced
// here so that every one is linked and registered, and objects of any of
// them can be read back from a store by class name.
#include "reports/rtf/RTFColumns.h"
#include "reports/rtf/RTFImage.h"
#include "reports/rtf/RTFParagraphs.h"
#include "reports/rtf/RTFSections.h"
#include "reports/rtf/RTFShapes.h"
#include "reports/rtf/RTFText.h"

void RegisterRtfClasses()
{
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CRTFObject), RUNTIME_CLASS(CRTFCode), RUNTIME_CLASS(CRTFText), RUNTIME_CLASS(CRTFTabSet),
        RUNTIME_CLASS(CRTFBullet), RUNTIME_CLASS(CRTFCustBullet), RUNTIME_CLASS(CRTFRow), RUNTIME_CLASS(CRTFCell),
        RUNTIME_CLASS(CRTFLine), RUNTIME_CLASS(CRTFRectangle), RUNTIME_CLASS(CRTFArc), RUNTIME_CLASS(CRTFPolyline),
        RUNTIME_CLASS(CRTFImage),
        RUNTIME_CLASS(CRTFEmbeddedImage), RUNTIME_CLASS(CRTFIndexEntry), RUNTIME_CLASS(CRTFHeader),
        RUNTIME_CLASS(CRTFFooter), RUNTIME_CLASS(CRTFReportObject), RUNTIME_CLASS(CRTFReportColumnEntry),
        RUNTIME_CLASS(CRTFReportColumnHeaderEntry), RUNTIME_CLASS(CRTFReportColumnPosEntry),
    };
    (void)classes;
}
