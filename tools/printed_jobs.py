"""Where the tests' PDF printer leaves a print job: it names a job's file
after the job's title, blanks made "_", and keeps only the job number for a
title in another script. Shared by the read-back checks and the report
output comparison."""
import glob
import os
import re


def job_pdfs(folder, job):
    """The set of PDF files in folder that may hold the job of this title;
    for a title that is not ASCII, every job the printer numbered only."""
    names = set(glob.glob(os.path.join(folder, glob.escape(job) + "*.pdf")))
    names |= set(glob.glob(os.path.join(folder, glob.escape(job.replace(" ", "_")) + "*.pdf")))
    # The printer writes an apostrophe, as a blank, as "_" ("Arbre_d_ascendance").
    names |= set(glob.glob(os.path.join(folder, glob.escape(re.sub(r"[ ']", "_", job)) + "*.pdf")))
    if not job.isascii():
        names |= set(glob.glob(os.path.join(folder, "*job_*.pdf")))
    return names
