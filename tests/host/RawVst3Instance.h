/*
 * Builds a working VST3 pair straight from a plug-in factory and takes it apart again when it goes
 * out of scope. The constructor picks the class ids, creates both objects, initialises them and
 * joins their connection points; the destructor undoes those steps in reverse. The module that
 * supplied the factory must outlive the object, since the destructor still calls into its code.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <algorithm>

// A component and its edit controller made, initialised and connected as a
// host does it, with nothing of JUCE's hosting in between: JUCE's host copies
// the component's state into the controller at creation, which hides what a
// host that does not do that (Ardour among them) reads.
struct RawInstance
{
    explicit RawInstance (Steinberg::IPluginFactory& factory)
    {
        Steinberg::TUID componentId {}, controllerId {};

        for (Steinberg::int32 i = 0; i < factory.countClasses(); ++i)
        {
            Steinberg::PClassInfo info {};
            factory.getClassInfo (i, &info);
            // Whatever is not the component counts as the controller, so "Component Controller
            // Class" lands in controllerId. With several matches the last one wins.
            auto& target = juce::String (info.category) == "Audio Module Class" ? componentId : controllerId;
            std::copy (std::begin (info.cid), std::end (info.cid), std::begin (target));
        }

        factory.createInstance (componentId, Steinberg::Vst::IComponent::iid, (void**) &component);
        factory.createInstance (controllerId, Steinberg::Vst::IEditController::iid, (void**) &controller);

        // Tests check controller for null before using the instance, because info() dereferences
        // it unchecked.
        if (component == nullptr || controller == nullptr)
            return;

        component->initialize (nullptr);
        controller->initialize (nullptr);
        // A successful query adds a reference, which the destructor releases separately from the
        // object's own.
        component->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &componentPoint);
        controller->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &controllerPoint);

        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            // Each side is told of its peer, so messages can travel both ways.
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
    }

    ~RawInstance()
    {
        // The link is cut while both ends are still alive and initialised.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }

        for (auto* point : { componentPoint, controllerPoint })
            if (point != nullptr)
                point->release();

        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }

        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    Steinberg::Vst::ParameterInfo info (int index) const
    {
        Steinberg::Vst::ParameterInfo result {};
        controller->getParameterInfo (index, result);
        return result;
    }

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
};
