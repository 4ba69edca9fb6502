// TStringList: a list of byte strings, each with an optional object beside
// it, as the programs use it for member lists, settings lists and outlines.
// Lines are written with CR LF; reading splits at CR LF, CR or LF.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TStream;

// The base of objects kept beside list entries.
class TObject {
 public:
  virtual ~TObject() = default;
};


class TStringList {
 public:
  // An owning list deletes its objects when entries are deleted or the list
  // is cleared or destroyed.
  explicit TStringList(bool owns_objects = false) : owns_objects_(owns_objects) {}
  ~TStringList();
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int i) const { return At(i).text; }
  const std::string& Strings(int i) const { return At(i).text; }
  void SetString(int i, const std::string& s);
  TObject* Objects(int i) const { return At(i).object; }

  int Add(const std::string& s) { return AddObject(s, nullptr); }
  int AddObject(const std::string& s, TObject* obj);
  void Insert(int i, const std::string& s) { InsertObject(i, s, nullptr); }
  void InsertObject(int i, const std::string& s, TObject* obj);
  void Delete(int i);
  void Clear();
  void Assign(const TStringList& other);  // copies strings and object pointers, not ownership

  // Exact or case-insensitive (ASCII letters), per CaseSensitive.
  int IndexOf(const std::string& s) const;

  bool CaseSensitive() const { return case_sensitive_; }
  void SetCaseSensitive(bool v) { case_sensitive_ = v; }
  bool Sorted() const { return sorted_; }
  // A sorted list holds a string once: adding it again gives the index it
  // has (and deletes the object passed, in an owning list).
  void SetSorted(bool v);
  void Sort();
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  // "name=value" entries.
  std::string Names(int i) const;
  std::string Values(const std::string& name) const;
  void SetValue(const std::string& name, const std::string& value);
  int IndexOfName(const std::string& name) const;

  // All lines, each followed by CR LF.
  std::string Text() const;
  void SetText(const std::string& text);

  void LoadFromStream(TStream& stream);  // from the stream's position to its end
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  void SetOwnsObjects(bool v) { owns_objects_ = v; }

 private:
  struct Item {
    std::string text;
    TObject* object = nullptr;
  };
  const Item& At(int i) const;
  Item& At(int i);
  int Compare(const std::string& a, const std::string& b) const;
  bool FindSorted(const std::string& s, int& index) const;

  std::vector<Item> items_;
  bool owns_objects_ = false;
  bool case_sensitive_ = false;
  bool sorted_ = false;
};
