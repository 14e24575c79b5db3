// The save dialogs: the system's file dialog in its save form, which on a change of the file type
// puts the new type's extension in place of the one the typed name has. Only a '.' in the name
// itself counts: a dot in a folder of the typed path is never edited, and a name without a dot
// stays as it is. Three dialogs know their extensions by a fixed table; the other three take one
// extension per filter entry from their caller (entry 0 for an index outside the list), which the
// uses below fill.
#pragma once

#include "platform/core/array.h"
#include "platform/ui/filedialog.h"

#include <initializer_list>

// What every save dialog shares: the type change and the extension of the chosen type. On OK a
// name whose extension the chosen type does not list takes the one type that lists it (the name
// the user typed decides what is written); one that several types list and the chosen does not
// is refused with a message, and a name of an extension no type lists keeps the chosen type.
class CFileSaveBaseDlg : public CFileDialog {
    DECLARE_DYNAMIC(CFileSaveBaseDlg)
public:
    // A save dialog on the string table's filter, without default extension or parent; it hides
    // the read-only box and asks before it replaces a file.
    CFileSaveBaseDlg(UINT filterId, LPCTSTR fileName);

    // The extension (without the dot) of the type now chosen; empty: leave the name alone.
    virtual CString GetTypeExtension() const = 0;

protected:
    void OnTypeChange() override;
    BOOL OnFileNameOK() override;
};

// Save As of the document.
class CFileSaveDlg : public CFileSaveBaseDlg {
    DECLARE_DYNAMIC(CFileSaveDlg)
public:
    explicit CFileSaveDlg(LPCTSTR fileName);
    CString GetTypeExtension() const override;
};

// The data sheet as rich or plain text.
class CFileSaveDataDlg : public CFileSaveBaseDlg {
    DECLARE_DYNAMIC(CFileSaveDataDlg)
public:
    explicit CFileSaveDataDlg(LPCTSTR fileName);
    CString GetTypeExtension() const override;
};

// List views as text.
class CFileSaveListDlg : public CFileSaveBaseDlg {
    DECLARE_DYNAMIC(CFileSaveListDlg)
public:
    explicit CFileSaveListDlg(LPCTSTR fileName);
    CString GetTypeExtension() const override;
};

// One caller of a dialog with an extension list: its title, its filter and its extensions,
// entry 0 first.
struct SaveDialogUse {
    UINT title;
    UINT filter;
    std::initializer_list<const char*> extensions;
};

extern const SaveDialogUse ReflectionListSave;
extern const SaveDialogUse PeakListSave;
extern const SaveDialogUse DiffractionDataSave;
extern const SaveDialogUse StructureExportSave;
extern const SaveDialogUse MoleculeExportSave;
extern const SaveDialogUse PictureExportSave;
extern const SaveDialogUse DiagramExportSave;

// The dialogs whose callers give the extensions.
class CFileSaveListedDlg : public CFileSaveBaseDlg {
    DECLARE_DYNAMIC(CFileSaveListedDlg)
public:
    // The use's filter, title and extension list.
    CFileSaveListedDlg(const SaveDialogUse& use, LPCTSTR fileName);
    CString GetTypeExtension() const override;

    // Indexed by the 1-based filter index, entry 0 the fallback; empty: names stay as typed.
    CStringArray m_extensions;

private:
    CString m_title;
};

// Reflection lists, peak lists and the document's diffraction data.
class CFileSaveReflDlg : public CFileSaveListedDlg {
    DECLARE_DYNAMIC(CFileSaveReflDlg)
public:
    using CFileSaveListedDlg::CFileSaveListedDlg;
};

// Structure and molecule export from the picture.
class CFileSaveStructureDlg : public CFileSaveListedDlg {
    DECLARE_DYNAMIC(CFileSaveStructureDlg)
public:
    using CFileSaveListedDlg::CFileSaveListedDlg;
};

// Picture and diffraction diagram export.
class CFileSaveGraphicsDlg : public CFileSaveListedDlg {
    DECLARE_DYNAMIC(CFileSaveGraphicsDlg)
public:
    using CFileSaveListedDlg::CFileSaveListedDlg;
};

// What every caller does with a save dialog: it opens on the remembered type; after OK the chosen
// type is remembered and the path returned, with the type's extension appended when the name has
// no '.' or ends in one. Cancel returns FALSE and leaves both alone.
BOOL AskSavePath(CFileSaveBaseDlg& dialog, int& rememberedType, CString& path);
