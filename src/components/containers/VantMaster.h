#pragma once
// The master instance: a read-only group on a page that shows the content of one of the
// project's masters. Its children are made from the master's current content each time
// it is read (the group loader does that), so every page that uses a master shows the
// same; the instance always takes the master's size.

#include <pugixml.hpp>

#include "components/containers/VantGroupExts.h"

class TVantMaster : public TVantCreateChildableGroup {
    Q_OBJECT
    Q_PROPERTY(QString MasterID READ MasterID WRITE SetMasterID)
    Q_PROPERTY(QString MasterName READ MasterName)

public:
    TVantMaster(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    // The ID of the master the instance shows; stored as "masterID".
    const QString& MasterID() const { return FMasterID; }
    void SetMasterID(const QString& AValue) { FMasterID = AValue; }
    // The master's title, taken from the master when the instance is read.
    const QString& MasterName() const { return FMasterName; }

    // Made by the user: its children cannot be edited in place.
    void DoCreatedAsNew() override;
    // 10 x 10 while the instance has no children.
    QSizeF GetMinSize() const override;
    void DrawHoverFrame(QPainter& ACanvas) override;
    void DrawSelectedFrame(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    // Reads the master first: an ID the project does not know gets a master made from the
    // stored element (under that ID while it is a valid one); the element takes the
    // master's size before the group reads it.
    void XMLToProperty(pugi::xml_node AComNode) override;
    // Called by the loader with the stored instance whole (its components included) before
    // it is read: when the project does not hold its master, the master is made from it.
    void KeepStoredElement(const pugi::xml_node& AStoredElement);

protected:
    void DoInitialize() override;

private:
    // The stored instance, whole, while its lost master is to be made from it.
    pugi::xml_document FStoredCopy;
    QString FMasterID;
    QString FMasterName;
};
