// tests/data/afxtest.h
// Resource ids of the frame and document/view tests (afxtest.rc, built into
// afxtest.dll beside the test programs).
#ifndef KYV_TESTS_DATA_AFXTEST_H
#define KYV_TESTS_DATA_AFXTEST_H

#define IDR_TEST_FRAME   300   // main frame: title, menu, icon, accelerators, toolbar + bitmap
#define IDR_TEST_DOC_A   301   // template A: document strings, shared menu, icon, accelerators
#define IDR_TEST_DOC_B   302   // template B: document strings only

#define ID_TEST_ALPHA    2001  // handled by the views
#define ID_TEST_BETA     2002  // handled by the documents
#define ID_TEST_GAMMA    2003  // handled by the child frames
#define ID_TEST_DELTA    2004  // handled by the main frame
#define ID_TEST_EPSILON  2005  // handled by the application
#define ID_TEST_ZETA     2006  // handled nowhere
#define ID_TEST_ETA      2007  // handled by every level
#define ID_TEST_RECENT   2010  // first of four recent-file items

#endif
