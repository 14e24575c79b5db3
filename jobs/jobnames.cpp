/*
 * Turns titles and molecule names into plain words for the engine by passing all of them through
 * one byte-by-byte filter, with the callers choosing the length limit and the fallback.
 */
#include "jobnames.h"

#include <cctype>

CString MakeEngineName(const char* text, int maxLength, const char* fallback)
{
    CString name;
    for (const char* p = text ? text : ""; *p && name.GetLength() < maxLength; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A character of several bytes gives one '_' per byte, since bytes from 0x80 up never
        // reach isalnum.
        name += (c < 0x80 && (std::isalnum(c) || c == '_' || c == '-')) ? char(c) : '_';
    }
    return name.IsEmpty() ? CString(fallback) : name;
}

CString MakeJobName(const char* title)
{
    return MakeEngineName(title, MaxJobNameLength, "job");
}

CString MakeCalculationJobName(const CString& title)
{
    const int dot = title.ReverseFind('.');
    return MakeEngineName(dot > 0 ? title.Left(dot) : title, MaxJobNameLength, "untitled");
}

int GetMoleculeFileNames(const CArray<CDiff42Rigid>& bodies, CStringArray& names)
{
    names.RemoveAll();
    CStringArray stems;
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i)
        stems.Add(MakeEngineName(bodies[i].name, RigidNameSize - 1, "molecule"));
    // Stems are compared after filtering, so "A B" and "a_b" clash. One clash numbers all files,
    // as the distinct endings _1, _2, _3 keep every name different.
    bool clash = false;
    for (INT_PTR i = 0; i < stems.GetSize() && !clash; ++i)
        for (INT_PTR k = i + 1; k < stems.GetSize() && !clash; ++k)
            clash = stems[i].CompareNoCase(stems[k]) == 0;
    CString name;
    for (INT_PTR i = 0; i < stems.GetSize(); ++i) {
        if (clash)
            name.Format("%s_%d.pmo", stems[i].GetString(), int(i + 1));
        else
            name.Format("%s.pmo", stems[i].GetString());
        names.Add(name);
    }
    return int(names.GetSize());
}
